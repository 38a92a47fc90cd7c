#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// An ID3v1 tag is a file's last 128 bytes.
inline constexpr int tagBlockSize = 128;

// Artist and title as a song row shows them.
struct SongTag {
    QString artist;
    QString title;
};

// A file's last 128 bytes as the song list reads them: the artist and title of an ID3v1 tag,
// each cleaned, or "Unknown" for both when the block does not begin with "TAG".
SongTag songTagOf(QByteArrayView block);

// A tag text field: cut at its first NUL, spaces trimmed at both ends, "Unknown" when empty.
QString cleanTagField(QByteArrayView field);

// The genre number of a 128-byte block whose marker reads "tag" in any letter case.
std::optional<int> genreNumberOf(const QByteArray &block);
