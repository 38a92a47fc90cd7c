/*
 * Checks that decoding a file name's bytes and encoding the result gives back the same bytes,
 * invalid UTF-8 included, while valid UTF-8 decodes to its text.
 */
#include <gtest/gtest.h>

#include "core/local_names.h"

TEST(DirectorySearch, LocalNamesComeBackAsTheSameBytes) {
    const QByteArray names[] = {
        "plain.mp3",
        "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.mp3", // valid UTF-8
        "caf\xe9.mp3",                              // Latin-1, not UTF-8
        "\xed\xa0\x80 \xc0\xaf \xf0\x90\x82\x80",   // a surrogate, an overlong, U+10080
        "\xff\xfe\x80",
    };
    for (const QByteArray &bytes : names)
        EXPECT_EQ(localNames::encode(localNames::decode(bytes)), bytes) << bytes.toHex().data();
    EXPECT_EQ(localNames::decode("caf\xc3\xa9"), QStringLiteral("café"));
}
