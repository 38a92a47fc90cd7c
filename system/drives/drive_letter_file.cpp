#include "system/drives/drive_letter_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/local_names.h"

namespace {

// Bytes of a volume's identity that stand as they are in the file; every other byte (a line
// break, "%", anything outside ASCII) is written as "%XX".
const QByteArray plainBytes = " /:()[]+,=@";

std::optional<RememberedLetter> parseLine(const QByteArray &line) {
    const qsizetype first = line.indexOf(' ');
    const qsizetype second = line.indexOf(' ', first + 1);
    if (first != 2 || line[1] != ':' || second < 0 || second + 1 >= line.size())
        return std::nullopt;
    char letter = line[0];
    if (letter >= 'A' && letter <= 'Z')
        letter += 'a' - 'A';
    if (letter < 'a' || letter > 'z')
        return std::nullopt;
    bool ok = false;
    const qint64 lastSeen = line.mid(first + 1, second - first - 1).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return RememberedLetter{
        QChar(letter), localNames::decode(QByteArray::fromPercentEncoding(line.mid(second + 1))),
        lastSeen};
}

} // namespace

namespace driveLetterFile {

QString path() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME is ignored where it is not an absolute path, as the XDG rules ask.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Orvanta/Quillsong.drives");
}

std::vector<RememberedLetter> read(const QString &file) {
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stored.readAll();
    // The writer escapes every CR and LF of a volume and every byte outside ASCII, and puts the
    // file in place only once it is whole: a raw CR or LF is always a line end, however an
    // editor last saved the file, and a byte-order mark or a last line without its end is an
    // editor's.
    const QByteArray byteOrderMark = "\xEF\xBB\xBF";
    std::vector<RememberedLetter> letters;
    for (qsizetype start = text.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
         start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (const auto record = parseLine(text.mid(start, end - start)))
            letters.push_back(*record);
        start = end + (text.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    return letters;
}

bool write(const QString &file, const std::vector<RememberedLetter> &letters) {
    QByteArray text;
    for (const RememberedLetter &record : letters) {
        text += QString(record.letter).toLatin1() + ": " + QByteArray::number(record.lastSeen) +
                ' ' + localNames::encode(record.volume).toPercentEncoding(plainBytes) + '\n';
    }
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    QSaveFile saved(file);
    return saved.open(QIODevice::WriteOnly) && saved.write(text) == text.size() && saved.commit();
}

} // namespace driveLetterFile
