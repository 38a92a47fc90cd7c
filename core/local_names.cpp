/*
 * Turns raw file-name bytes into a QString and back. decode passes ASCII through, accepts each
 * well-formed UTF-8 sequence, and turns any other byte into one unit at escapeBase plus the byte.
 * encode writes the ordinary text as UTF-8 and turns each such lone unit back into its byte.
 */
#include "core/local_names.h"

namespace {

// Escaped bytes are 0x80 to 0xFF, so their units fall in U+DC80 to U+DCFF: low surrogates that a
// valid UTF-8 sequence here never yields.
constexpr char16_t escapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when it is not valid.
int utf8Sequence(const QByteArray &bytes, qsizetype at, char32_t &codePoint) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    // Lead bytes C0, C1 and F5 and above are refused outright. `least` then rejects overlong
    // forms: E0 80 80 decodes to 0, which is below 0x800.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the bytes is invalid, so each of its bytes is kept on its
    // own.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Encoded surrogates are refused, so ED B2 80 stays three escapes instead of becoming U+DC80,
    // which encode would turn into the single byte 0x80.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

// A unit that stands for a byte that was not part of valid UTF-8: a lone U+DC80..U+DCFF.
bool isKeptByte(const QString &name, qsizetype i) {
    // A low surrogate right after a high one is half of a real pair, not an escape.
    const char16_t unit = name[i].unicode();
    const bool paired = i > 0 && name[i - 1].isHighSurrogate();
    return unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF && !paired;
}

bool isAscii(const QByteArray &bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

namespace localNames {

QString decode(const QByteArray &bytes) {
    // Below 0x80, Latin-1 and UTF-8 agree, so all-ASCII names take the quick path.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        char32_t codePoint = 0;
        if (byte < 0x80) {
            name.append(QChar(byte));
            ++at;
        } else if (const int length = utf8Sequence(bytes, at, codePoint)) {
            name.append(QString::fromUcs4(&codePoint, 1));
            at += length;
        } else {
            // Byte 0xFF becomes U+DCFF.
            name.append(QChar(static_cast<char16_t>(escapeBase + byte)));
            ++at;
        }
    }
    return name;
}

QByteArray encode(const QString &name) {
    qsizetype first = 0;
    // Finds the first escape; a name with none goes out through toUtf8 in one call.
    while (first < name.size() && !isKeptByte(name, first))
        ++first;
    if (first == name.size())
        return name.toUtf8(); // the usual name, plain UTF-8 throughout
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    // Ordinary text between escapes is converted as one run, so a surrogate pair inside it is
    // never split.
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            bytes.append(QStringView(name).mid(runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = first; i < name.size(); ++i) {
        if (isKeptByte(name, i)) {
            flushRun(i);
            // U+DC9F gives back byte 0x9F.
            bytes.append(static_cast<char>(name[i].unicode() - escapeBase));
            runStart = i + 1;
        }
    }
    flushRun(name.size());
    return bytes;
}

} // namespace localNames
