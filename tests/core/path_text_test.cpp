/*
 * Checks pathText. splitDrive cuts a path at its first NUL and separates a leading
 * letter-and-colon drive. plainNames splits the rest into names, dropping "." and resolving "..".
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "core/path_text.h"

TEST(PathText, APathEndsAtItsFirstNulAndSplitsAtItsDrive) {
    const QChar nul(u'\0');
    struct Case {
        QString path;
        QChar drive; // '-' for none
        QString rest;
        bool trailing;
    };
    // A leading NUL leaves nothing, and "1:" is no drive, so the whole path is rest. trailing is
    // set only when the rest ends in a separator, so a bare "d:" has it false.
    const Case cases[] = {
        {QStringLiteral("d:\\iPod_Control\\Music\\"), u'd',
         QStringLiteral("\\iPod_Control\\Music\\"), true},
        {QStringLiteral("C:/Notes/A - B"), u'C', QStringLiteral("/Notes/A - B"), false},
        {QStringLiteral("d:"), u'd', QString(), false},
        {QStringLiteral("d:\\Music\\F00") + nul + QStringLiteral("\\hidden.mp3"), u'd',
         QStringLiteral("\\Music\\F00"), false},
        {nul + QStringLiteral("d:\\x"), u'-', QString(), false},
        {QStringLiteral("Music\\a.mp3"), u'-', QStringLiteral("Music\\a.mp3"), false},
        {QStringLiteral("1:\\x"), u'-', QStringLiteral("1:\\x"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const pathText::DriveAndRest split = pathText::splitDrive(c.path);
        EXPECT_EQ(split.drive.value_or(u'-'), c.drive);
        EXPECT_EQ(split.rest.toString(), c.rest);
        EXPECT_EQ(split.trailing, c.trailing);
    }
}

// Both the backslash and "/" separate names. Empty names and "." are skipped, ".." removes the
// name before it and does nothing at the root, and names that merely contain dots stay.
TEST(PathText, DotNamesGoAndDotDotStopsAtTheRoot) {
    const struct {
        const char *rest;
        const char *names; // joined by "|"
    } cases[] = {
        {"\\iPod_Control\\\\Music\\", "iPod_Control|Music"},
        {"\\a\\.\\b\\..\\c", "a|c"},
        {"\\..\\..\\..\\elsewhere\\x.mp3", "elsewhere|x.mp3"},
        {"/a/b\\..\\../..", ""},
        {"\\...\\.x\\x.", "...|.x|x."},
    };
    for (const auto &c : cases) {
        const QString rest = QString::fromUtf8(c.rest);
        QStringList names;
        for (const QStringView name : pathText::plainNames(rest))
            names.append(name.toString());
        EXPECT_EQ(names.join(u'|').toStdString(), c.names) << c.rest;
    }
}
