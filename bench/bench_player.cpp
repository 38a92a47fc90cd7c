/*
 * Writes a large fake player of small files, each ending in a 128-byte tag block, numbered so that
 * every file's title differs.
 */
#include "bench/bench_player.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace {

QByteArray songFile(int number) {
    QByteArray block(128, '\0');
    block.replace(0, 3, "TAG");
    const QByteArray title = "Title " + QByteArray::number(number);
    // Artists repeat across files: number 3 gives (3 * 7919) % 5000 = 3757, so "Artist 3757".
    const QByteArray artist = "Artist " + QByteArray::number((number * 7919) % 5000);
    // Each replace overwrites as many bytes as it inserts, so the block stays 128 bytes long.
    block.replace(3, title.size(), title);
    block.replace(33, artist.size(), artist);
    block[127] = 17;
    // The file is 4096 + 128 = 4224 bytes, with the tag at offset 4096.
    return QByteArray(4096, '\xff') + block;
}

} // namespace

void buildBenchPlayer(const QString &root) {
    for (int f = 0; f < benchFolders; ++f) {
        const QString folder =
            root + QStringLiteral("/iPod_Control/Music/F%1").arg(f, 2, 10, QChar(u'0'));
        QDir().mkpath(folder);
        for (int i = 0; i < benchFilesPerFolder; ++i) {
            QFile file(folder + QStringLiteral("/S%1.mp3").arg(i, 4, 10, QChar(u'0')));
            file.open(QIODevice::WriteOnly);
            file.write(songFile(f * benchFilesPerFolder + i));
        }
    }
}
