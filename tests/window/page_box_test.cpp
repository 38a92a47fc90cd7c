/*
 * Checks that PageBox keeps the exact text it is given but lays out its plain text only while
 * shown; the layout turns CRLF into LF and shows tags as literal text.
 */
#include <gtest/gtest.h>

#include "controls/page_box.h"

TEST(PageBox, HoldsItsTextAndLaysItOutOnlyWhenShown) {
    QWidget window;
    auto *box = new PageBox(&window);
    box->hide();
    window.show();
    const QString page = QStringLiteral("<p>one</p>\r\n<p>two</p>");
    box->setText(page);
    EXPECT_EQ(box->text(), page);
    EXPECT_TRUE(box->toPlainText().isEmpty()) << "nothing laid out while hidden";

    box->show();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("<p>one</p>\n<p>two</p>"));
    box->setText(QStringLiteral("next"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("next"));
    EXPECT_EQ(box->text(), QStringLiteral("next"));
}
