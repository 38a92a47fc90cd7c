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
    const char letter = line[0];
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
    QList<QByteArray> lines = stored.readAll().split('\n');
    lines.removeLast(); // what follows the last line break is no whole line
    std::vector<RememberedLetter> letters;
    for (QByteArray &line : lines) {
        // A file saved with CR LF line ends: the writer escapes every CR of a volume, so one
        // before the line break belongs to the line end.
        if (line.endsWith('\r'))
            line.chop(1);
        if (const auto record = parseLine(line))
            letters.push_back(*record);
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
