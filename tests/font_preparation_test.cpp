#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/font_preparation.h"
#include "platform/fonts.h"

TEST(FontPreparation, EndsWhetherOrNotTheApplicationObjectWasMadeAndLeavesFontsAsTheyResolve) {
    // A program that ends before its application object exists must not wait for it.
    { const FontPreparation neverTold; }

    const QString before = QFontInfo(arialFont(8.25, false)).family();
    {
        FontPreparation fonts;
        fonts.applicationMade();
        // The main thread goes on with fonts while the helper prepares them.
        EXPECT_EQ(QFontInfo(arialFont(8.25, false)).family(), before);
    }
    EXPECT_EQ(QFontInfo(arialFont(9, true)).family(), before);
    EXPECT_TRUE(QFontInfo(arialFont(9, true)).bold());
}
