/*
 * Checks how PropertyBag handles names, defaults and fonts, then loads the main window's stored
 * layout from a Qt resource. Names match without regard to case and are kept in lowercase. A read
 * of an absent name returns the given default, and a write of a value equal to its default removes
 * the entry.
 */
#include <gtest/gtest.h>

#include "controls/property_bag.h"
#include "controls/stored_layout.h"

TEST(PropertyBag, NamesDefaultsAndFonts) {
    PropertyBag bag({{QStringLiteral("DriveSpaceFree"), 42.0},
                     {QStringLiteral("caption"), QStringLiteral("Go")}});

    struct Case {
        const char *name;
        QVariant defaultValue;
        QVariant expected;
    };
    // The first three names differ from the stored ones only by case; "Drive" is absent, so it
    // yields its default.
    const Case reads[] = {
        {"drivespacefree", 0, 42.0},
        {"DRIVESPACEFREE", 0, 42.0},
        {"Caption", QString(), QStringLiteral("Go")},
        {"Drive", QStringLiteral("C"), QStringLiteral("C")},
    };
    for (const auto &c : reads)
        EXPECT_EQ(bag.read(QString::fromLatin1(c.name), c.defaultValue), c.expected) << c.name;

    bag.write(QStringLiteral("Enabled"), false, false);
    bag.write(QStringLiteral("BackColor"), 0, 0);
    bag.write(QStringLiteral("Caption"), QString(), QString());
    bag.write(QStringLiteral("DriveLabel"), QStringLiteral("IPOD"), QString());
    EXPECT_FALSE(bag.contains(QStringLiteral("enabled")));
    EXPECT_FALSE(bag.contains(QStringLiteral("backcolor")));
    EXPECT_FALSE(bag.contains(QStringLiteral("caption")))
        << "a value equal to its default is removed";
    EXPECT_TRUE(bag.entries().contains(QStringLiteral("drivelabel")));

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(24);
    font.setBold(true);
    font.setUnderline(true);
    bag.writeFont(QStringLiteral("Font"), font);
    // A font is stored as family, point size, weight and a flags field; here bold gives weight 700
    // and underline alone gives flags 2.
    EXPECT_EQ(bag.read(QStringLiteral("font"), {}).toString(), QStringLiteral("Arial,24,700,2"));
    const QFont back = bag.readFont(QStringLiteral("FONT"), QFont());
    EXPECT_EQ(back.family(), QStringLiteral("Arial"));
    EXPECT_TRUE(back.bold());
    EXPECT_TRUE(back.underline());
    EXPECT_FALSE(back.italic());
    // An absent font name returns the default font whole.
    EXPECT_EQ(bag.readFont(QStringLiteral("Missing"), font).family(), QStringLiteral("Arial"));
}

TEST(StoredLayout, MainWindowLayoutHoldsItsNineButtons) {
    const StoredLayout layout = StoredLayout::load(QStringLiteral(":/layouts/frmMain.json"));
    const char *buttons[] = {"cmdListSongs",           "cmdGetLyrics",     "cmdManualMode",
                             "cmdsendtoipod",          "cmdTools",         "cmdSettings",
                             "cmdGetLyricsManualMode", "cmdCloseSettings", "cmdCloseTools"};
    // Each button's bag must name the button class, carry the same bold 9-point font, and hold an
    // extent and a caption.
    for (const char *name : buttons) {
        const PropertyBag bag = layout.bag(QString::fromLatin1(name));
        EXPECT_EQ(bag.read(QStringLiteral("class"), {}).toString(),
                  QStringLiteral("prjQuillsong.MacOsButton"))
            << name;
        EXPECT_EQ(bag.read(QStringLiteral("font"), {}).toString(), QStringLiteral("Arial,9,700,0"));
        EXPECT_TRUE(bag.contains(QStringLiteral("_extentx")));
        EXPECT_TRUE(bag.contains(QStringLiteral("caption")));
    }
    // The URL box's stored text must end with the print path.
    EXPECT_TRUE(layout.bag(QStringLiteral("txtURL"))
                    .read(QStringLiteral("text"), {})
                    .toString()
                    .endsWith(QStringLiteral("/a/print/")));
}
