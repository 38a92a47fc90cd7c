/*
 * Checks that fileNameSafe puts "_" in place of each character a Windows file name cannot hold,
 * control characters and DEL included. Also checks that notePath joins the drive, the folder and
 * the safe "artist - title".
 */
#include <gtest/gtest.h>

#include "core/note_name.h"

TEST(NoteName, NoCharacterAFileNameCannotHoldReachesIt) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("AC/DC"), QStringLiteral("AC_DC")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i")},
        {QStringLiteral("tab\there\r\nend\x7f"), QStringLiteral("tab_here__end_")},
        {QString(QChar(0)) + QStringLiteral("x"), QStringLiteral("_x")},
        {QStringLiteral("Sigur Rós. (live) & 'friends' - 夜"),
         QStringLiteral("Sigur Rós. (live) & 'friends' - 夜")},
        {QStringLiteral(".."), QStringLiteral("..")},
        {QString(), QString()},
    };
    // Each unsafe character becomes exactly one "_", so CRLF gives two; ".." and non-ASCII letters
    // pass through unchanged.
    for (const auto &[text, safe] : cases)
        EXPECT_EQ(fileNameSafe(text), safe) << text.toStdString();

    EXPECT_EQ(notePath(QStringLiteral("c:"), QStringLiteral("\\Notes\\Quillsong\\"),
                       QStringLiteral("../x"), QStringLiteral("C:\\D")),
              u"c:\\Notes\\Quillsong\\.._x - C__D");
    // Even when both names are empty, the " - " between them is still written.
    EXPECT_EQ(notePath(QStringLiteral("c:"), QStringLiteral("\\L\\"), {}, {}), u"c:\\L\\ - ");
}
