#include "core/settings_text.h"

#include <algorithm>
#include <utility>

#include <QStringDecoder>
#include <QStringEncoder>

namespace settingsText {

namespace {

// One logical line: [start, end) of the file, and its first '=' outside quotes (or -1).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
    qsizetype nameFrom = 0; // where its name's bytes begin
    // It reaches the end of the file in quotes or continued by a backslash, so that whatever
    // came after would belong to it.
    bool open = false;
};

const char byteOrderMark[] = "\xef\xbb\xbf";

bool isLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

int hexDigit(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octalDigit(char16_t c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The next logical line from `pos`, split as QSettings splits them: leading white space skipped;
// a line ends at a line end outside quotes or at a ';' outside quotes; a ';' that begins a line
// makes the rest of that line a comment; a backslash takes the next character (a line end
// included, so the line goes on) with it. False at the end of the file.
bool nextLine(QByteArrayView file, qsizetype &pos, Line &line) {
    const qsizetype size = file.size();
    bool inQuotes = false;
    bool continued = false;
    line.equals = -1;
    line.open = false;
    qsizetype start = pos;
    while (start < size && isLineSpace(file[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char c = file[i++];
        continued = false;
        if (c == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (isLineEnd(c)) {
            if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            continued = true;
            if (i < size) {
                const char escaped = file[i++];
                continued = isLineEnd(escaped);
                if (i < size && isLineEnd(escaped) && isLineEnd(file[i]) && file[i] != escaped)
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < size && !isLineEnd(file[i]))
                    ++i;
                while (i < size && isLineSpace(file[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
        if (i == size)
            line.open = inQuotes || continued;
    }
    pos = i;
    line.start = start;
    line.end = i;
    return i > start;
}

// Past the line end that follows `pos` (CR LF taken as one), or the end of the file.
qsizetype afterLineEnd(QByteArrayView file, qsizetype pos) {
    while (pos < file.size() && !isLineEnd(file[pos]))
        ++pos;
    if (pos < file.size() && file[pos] == '\r' && pos + 1 < file.size() && file[pos + 1] == '\n')
        return pos + 2;
    return pos < file.size() ? pos + 1 : pos;
}

// A name as it stands in the file: a backslash for a slash, %XX and %UXXXX for code units, the
// bytes read as UTF-8.
QString unescapedName(QByteArrayView bytes) {
    const QString decoded = QString::fromUtf8(bytes);
    QString name;
    name.reserve(decoded.size());
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == decoded.size() - 1) {
            name += c;
            ++i;
            continue;
        }
        const int digits = decoded[i + 1] == u'U' ? 4 : 2;
        const qsizetype first = i + 1 + (digits == 4 ? 1 : 0);
        bool ok = false;
        ushort code = 0;
        if (first + digits <= decoded.size())
            code = QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
        if (!ok) {
            name += u'%';
            ++i;
            continue;
        }
        name += QChar(code);
        i = first + digits;
    }
    return name;
}

// A name as QSettings writes it: letters, digits and "_-." as they are, a slash as a backslash,
// anything else as %XX or %UXXXX.
QByteArray escapedName(QStringView name) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray bytes;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            bytes += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            bytes += char(c);
        } else if (c <= 0xFF) {
            bytes += '%';
            bytes += hex[c >> 4];
            bytes += hex[c & 0xF];
        } else {
            bytes += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                bytes += hex[(c >> shift) & 0xF];
        }
    }
    return bytes;
}

// A value's text as QSettings writes a string: a leading '@' doubled, a string with a NUL
// wrapped as @String(...), control characters, quotes and backslashes escaped, the rest UTF-8,
// and quotes around it when it holds ';', ',' or '=' or begins or ends with a space.
QByteArray escapedValue(const QString &value) {
    QString text = value;
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');

    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 2);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false; // "\x1" followed by "2" would read as one escape
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (const QChar &qc : std::as_const(text)) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && hexDigit(c) >= 0) {
            bytes += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case '\0':
            bytes += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            bytes += "\\a";
            break;
        case '\b':
            bytes += "\\b";
            break;
        case '\f':
            bytes += "\\f";
            break;
        case '\n':
            bytes += "\\n";
            break;
        case '\r':
            bytes += "\\r";
            break;
        case '\t':
            bytes += "\\t";
            break;
        case '\v':
            bytes += "\\v";
            break;
        case '"':
        case '\\':
            bytes += '\\';
            bytes += char(c);
            break;
        default:
            if (c <= 0x1F) {
                bytes += "\\x" + QByteArray::number(c, 16);
                escapeNextIfDigit = true;
            } else {
                // One code unit at a time, as QSettings does: the encoder keeps half a pair.
                bytes += QByteArray(toUtf8(QStringView(&qc, 1)));
            }
        }
    }
    if (needsQuotes || bytes.startsWith(' ') || bytes.endsWith(' '))
        bytes = '"' + bytes + '"';
    return bytes;
}

void chopTrailingSpaces(QString &text, qsizetype limit) {
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

// A value as QSettings unescapes it: quotes, escapes and line continuations read, UTF-8
// decoded, and an unquoted comma making a list.
struct Unescaped {
    QString text; // the last item of a list
    bool list = false;
};

Unescaped unescapedValue(QByteArrayView raw) {
    Unescaped value;
    QString &text = value.text;
    text.reserve(raw.size());
    bool inQuotes = false;
    bool quoted = false; // the current item had quotes
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype size = raw.size();
    qsizetype i = 0;
    auto skipSpaces = [&] {
        while (i < size && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    // Reads digits of `base` into one code unit after an escape; false at the end of the value.
    auto readNumber = [&](char16_t code, int base, int (*digit)(char16_t)) {
        for (; i < size && digit(uchar(raw[i])) >= 0; ++i)
            code = char16_t(code * base + digit(uchar(raw[i])));
        text += QChar(code);
        return i < size;
    };

    skipSpaces();
    qsizetype chopLimit = text.size(); // an escaped space is never chopped
    while (i < size) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= size)
                return value; // a trailing backslash: nothing chopped
            const char escaped = raw[i++];
            static const char simple[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                             {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                             {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto &pair : simple) {
                if (escaped == pair[0]) {
                    text += QLatin1Char(pair[1]);
                    done = true;
                    break;
                }
            }
            if (!done && escaped == 'x') {
                if (i >= size)
                    return value;
                if (hexDigit(uchar(raw[i])) >= 0) {
                    if (!readNumber(0, 16, hexDigit))
                        return value;
                }
            } else if (!done && octalDigit(uchar(escaped)) >= 0) {
                if (!readNumber(char16_t(octalDigit(uchar(escaped))), 8, octalDigit))
                    return value;
            } else if (!done && isLineEnd(escaped)) {
                if (i < size && isLineEnd(raw[i]) && raw[i] != escaped)
                    ++i;
            }
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                chopLimit = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            // A list: its items are never text to the program, so only the last is kept.
            value.list = true;
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
        } else {
            qsizetype j = i + 1;
            while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            text += fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopTrailingSpaces(text, chopLimit);
    return value;
}

// The number of arguments QSettings finds in "@Rect(1 2 3 4)" and the like: one for each space
// and each ')' after the opening parenthesis.
qsizetype argumentCount(QStringView text, qsizetype open) {
    const QStringView args = text.sliced(open + 1);
    return args.count(u' ') + args.count(u')');
}

// What QSettings' value(...).toString() gives for an unescaped string, or none where it would
// decode serialised data.
std::optional<QString> valueText(const QString &text) {
    if (text.startsWith(u'@') && text.endsWith(u')')) {
        if (text.startsWith(u"@ByteArray("))
            return QString::fromUtf8(QStringView(text).sliced(11).chopped(1).toLatin1());
        if (text.startsWith(u"@String("))
            return QStringView(text).sliced(8).chopped(1).toString();
        if (text.startsWith(u"@Variant(") || text.startsWith(u"@DateTime("))
            return std::nullopt;
        // A rectangle, size or point is no text; one with the wrong number of arguments stays
        // the string it is.
        if ((text.startsWith(u"@Rect(") && argumentCount(text, 5) == 4) ||
            (text.startsWith(u"@Size(") && argumentCount(text, 5) == 2) ||
            (text.startsWith(u"@Point(") && argumentCount(text, 6) == 2) || text == u"@Invalid()")
            return QString();
    }
    if (text.startsWith(u"@@"))
        return text.sliced(1);
    return text;
}

// The file's top-level lines, and what a change of them needs to know.
struct Scan {
    qsizetype bodyStart = 0; // after a byte-order mark
    bool found = false;      // a stored name matches
    QString storedName;      // the one read
    Line last;               // its last line
    qsizetype lastValueLineEnd = -1;
    qsizetype firstGeneralEnd = -1; // the end of the first [General] line
    bool sections = false;
    bool endsOpen = false;           // the last line is open
    bool firstNameFromStart = false; // the first line is a value whose name takes in the mark
};

QByteArrayView keyBytes(QByteArrayView file, const Line &line) {
    return file.sliced(line.nameFrom, line.equals - line.nameFrom).trimmed();
}

// Calls `visit` with each value line of the top-level section: the lines before any section
// and those of every [General] section, in the file's order. `section` hears of each section line.
// True when the file's last line is open.
template <typename Visit, typename Section>
bool forEachTopLevelLine(QByteArrayView file, qsizetype bodyStart, Visit &&visit,
                         Section &&section) {
    bool topLevel = true;
    bool open = false;
    bool first = true;
    qsizetype pos = bodyStart;
    Line line;
    while (nextLine(file, pos, line)) {
        // QSettings finds sections past a byte-order mark but reads the values before the first
        // one from the file's first byte, so the first line's name keeps the spaces after the
        // mark (the mark itself goes as the name is decoded).
        line.nameFrom = line.start;
        if (first && bodyStart > 0 &&
            std::all_of(file.begin() + bodyStart, file.begin() + line.start,
                        [](char c) { return c == ' ' || c == '\t'; }))
            line.nameFrom = 0;
        first = false;
        open = line.open;
        const QByteArrayView text = file.sliced(line.start, line.end - line.start);
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            if (close < 0)
                close = text.size();
            topLevel =
                text.sliced(1, close - 1).trimmed().compare("general", Qt::CaseInsensitive) == 0;
            section(line, topLevel);
        } else if (topLevel && line.equals >= 0) {
            visit(line);
        }
    }
    return open;
}

// Whether a line's name, unescaped, could equal a name of `size` code units: no escape takes
// more than six bytes, and a byte-order mark before it three, so a longer one is never decoded.
bool mayMatch(QByteArrayView key, qsizetype size) {
    return key.size() <= 6 * size + 3;
}

Scan scan(QByteArrayView file, QStringView name) {
    Scan result;
    if (file.startsWith(byteOrderMark))
        result.bodyStart = 3;
    result.endsOpen = forEachTopLevelLine(
        file, result.bodyStart,
        [&](const Line &line) {
            result.lastValueLineEnd = line.end;
            if (line.nameFrom == 0 && result.bodyStart > 0)
                result.firstNameFromStart = true;
            const QByteArrayView key = keyBytes(file, line);
            if (!mayMatch(key, name.size()))
                return;
            const QString stored = unescapedName(key);
            if (stored.compare(name, Qt::CaseInsensitive) != 0)
                return;
            // QSettings lists its names in order and the first that matches is read; a name
            // read again later takes the later line.
            if (!result.found || stored <= result.storedName) {
                result.found = true;
                result.storedName = stored;
                result.last = line;
            }
        },
        [&](const Line &line, bool general) {
            result.sections = true;
            if (general && result.firstGeneralEnd < 0)
                result.firstGeneralEnd = line.end;
        });
    return result;
}

} // namespace

StoredValue readValue(QByteArrayView file, QStringView name) {
    const Scan match = scan(file, name);
    if (!match.found)
        return {};
    const Line &line = match.last;
    const Unescaped value =
        unescapedValue(file.sliced(line.equals + 1, line.end - line.equals - 1));
    // A list never converts to text.
    return {true, value.list ? QString() : valueText(value.text)};
}

Edit setValue(QByteArrayView file, QStringView name, const QString &value) {
    const Scan match = scan(file, name);
    if (match.found)
        return {match.last.equals + 1, match.last.end, escapedValue(value)};

    QByteArray line = escapedName(name) + '=' + escapedValue(value) + '\n';
    // After the last top-level value, else just below the [General] line, else at the end of a
    // file of no sections; a file with sections but none for the top level gets one first, as
    // QSettings writes it.
    qsizetype at = -1;
    if (match.lastValueLineEnd >= 0)
        at = afterLineEnd(file, match.lastValueLineEnd);
    else if (match.firstGeneralEnd >= 0)
        at = afterLineEnd(file, match.firstGeneralEnd);
    else if (!match.sections && file.size() > match.bodyStart)
        at = file.size();
    // A last line open at the end (an unclosed quote, a backslash) would take in what follows
    // it; the file's first line is top-level too. A first value that takes in the byte-order mark
    // keeps it.
    if (at == file.size() && match.endsOpen) {
        const qsizetype top = match.firstNameFromStart ? 0 : match.bodyStart;
        return {top, top, line};
    }
    if (at < 0) {
        line.prepend("[General]\n");
        if (file.size() > match.bodyStart)
            line += '\n';
        return {match.bodyStart, match.bodyStart, line};
    }
    if (at == file.size() && at > match.bodyStart && !isLineEnd(file.back()))
        line.prepend('\n');
    return {at, at, line};
}

QList<Edit> removeValue(QByteArrayView file, QStringView name) {
    const Scan match = scan(file, name);
    QList<Edit> edits;
    if (!match.found)
        return edits;
    forEachTopLevelLine(
        file, match.bodyStart,
        [&](const Line &line) {
            const QByteArrayView key = keyBytes(file, line);
            if (!mayMatch(key, name.size()) || unescapedName(key) != match.storedName)
                return;
            // A first value that takes in the byte-order mark takes it away with it, so that the
            // next line's name stays as it was.
            qsizetype from = line.nameFrom == 0 ? 0 : line.start;
            while (from > match.bodyStart && (file[from - 1] == ' ' || file[from - 1] == '\t'))
                --from;
            const qsizetype to = afterLineEnd(file, line.end);
            // A mark that begins a later line stays off the file's start, where it would be
            // skipped.
            const bool keepLineEnd = from == 0 && file.sliced(to).startsWith(byteOrderMark);
            edits.append({from, to, keepLineEnd ? QByteArray("\n") : QByteArray()});
        },
        [](const Line &, bool) {});
    return edits;
}

QList<QByteArrayView> editedPieces(QByteArrayView file, const QList<Edit> &edits) {
    QList<QByteArrayView> pieces;
    qsizetype at = 0;
    for (const Edit &edit : edits) {
        pieces.append(file.sliced(at, edit.from - at));
        pieces.append(edit.bytes);
        at = edit.to;
    }
    pieces.append(file.sliced(at));
    return pieces;
}

} // namespace settingsText
