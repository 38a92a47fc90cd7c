#pragma once

#include <algorithm>

#include <QByteArray>

// A 128-byte ID3v1 block: title and artist padded with NULs to 30 bytes.
inline QByteArray tagBlock(const QByteArray &artist, const QByteArray &title, int genre = 255,
                           const QByteArray &marker = "TAG") {
    QByteArray block(128, '\0');
    block.replace(0, 3, marker.left(3));
    block.replace(3, std::min<qsizetype>(title.size(), 30), title.left(30));
    block.replace(33, std::min<qsizetype>(artist.size(), 30), artist.left(30));
    block[127] = static_cast<char>(genre);
    return block;
}

// A small MP3 file: some sound, then the tag.
inline QByteArray songFile(const QByteArray &artist, const QByteArray &title, int genre = 255) {
    return QByteArray(200, '\xff') + tagBlock(artist, title, genre);
}
