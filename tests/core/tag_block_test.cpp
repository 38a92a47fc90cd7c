/*
 * Checks how a fixed 30-byte tag field becomes shown text: it is cut at the first NUL, trimmed of
 * spaces but not tabs, and decoded one byte per character, with "Unknown" for a blank field. It
 * also checks that a tag block yields an artist and a title, or Unknown for both.
 */
#include <gtest/gtest.h>

#include "core/tag_block.h"
#include "support/song_files.h"

namespace {

// Pads with NUL bytes to exactly 30 and cuts anything longer, so "ABC" becomes ABC followed by 27
// NULs.
QByteArray field(const QByteArray &bytes) {
    return bytes.leftJustified(30, '\0', true);
}

} // namespace

TEST(TagReader, FieldCleanUp) {
    struct Case {
        QByteArray field;
        QString shown;
    };
    const Case cases[] = {
        {field("ABC"), "ABC"},
        {QByteArray("  ABC").leftJustified(30, ' '), "ABC"},
        {QByteArray("ABC") + '\0' + QByteArray(26, 'x'), "ABC"},
        {QByteArray(30, ' '), "Unknown"},
        {QByteArray(30, '\0'), "Unknown"},
        {QByteArray(1, '\0') + QByteArray(29, 'x'), "Unknown"},
        {QByteArray(30, 'z'), QString(30, u'z')},
        {field("\tTabs stay\t "), "\tTabs stay\t"},
        {field("Caf\xe9 \x80"), QStringLiteral("Café €")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cleanTagField(c.field), c.shown) << c.field.toHex().data();
}

TEST(TagReader, BlockGivesArtistAndTitle) {
    const SongTag tag = songTagOf(tagBlock("Artist", "Title"));
    EXPECT_EQ(tag.artist, QStringLiteral("Artist"));
    EXPECT_EQ(tag.title, QStringLiteral("Title"));
    // Neither of these blocks gives a readable tag, so both fields fall back to Unknown.
    for (const QByteArray &block : {tagBlock("A", "T", 0, "tag"), QByteArray(128, '-')}) {
        const SongTag none = songTagOf(block);
        EXPECT_EQ(none.artist, QStringLiteral("Unknown"));
        EXPECT_EQ(none.title, QStringLiteral("Unknown"));
    }
}
