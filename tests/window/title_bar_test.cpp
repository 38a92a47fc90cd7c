/*
 * Tests the main window's title bar: the glyph each control label shows as the mouse moves, which
 * elements drag the window, the roll-up toggle, minimise and exit. TitleBarTest reads the four
 * label texts through glyphs, and sendMouse delivers hand-made mouse events straight to a widget,
 * so a drag can use any button and exact global positions.
 */
#include <array>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "controls/mouse_label.h"
#include "main_window/about_window.h"
#include "main_window/help_window.h"
#include "picture_button/mac_os_button.h"
#include "support/window/main_window_fixture.h"

namespace {

class TitleBarTest : public MainWindowTest {
protected:
    // Order: exit, minimise, About, roll-up.
    std::array<QString, 4> glyphs() {
        frmMain &w = window();
        return {w.lblExit->text(), w.lblMinimise->text(), w.lblAbout->text(), w.lblShort->text()};
    }
};

// A release carries no held buttons, and a move carries the held button but no triggering one, as
// during a real drag; the local point comes from mapFromGlobal.
void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, QPoint global) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, target->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(TitleBarTest, GlyphsFollowTheUnevenTable) {
    frmMain &w = window();
    w.show();
    for (MouseLabel *label : {w.lblExit, w.lblMinimise, w.lblAbout, w.lblShort})
        EXPECT_TRUE(label->text().isEmpty());

    struct Step {
        QWidget *over;
        std::array<QString, 4> after; // exit, minimise, about, roll-up
        QPoint at = {};               // a point of the element that nothing covers
    };
    // Each step shows what one element sets and clears: exit and minimise clear each other, and
    // minimise also clears About. About and the roll-up label only add their own glyph. The
    // control box and the bare window clear all four, while the edges and the title leave them.
    const Step steps[] = {
        {w.lblExit, {"x", "", "", ""}},
        {w.lblMinimise, {"", "~", "", ""}},
        {w.lblExit, {"x", "", "", ""}},
        {w.lblAbout, {"x", "", "?", ""}},
        {w.lblShort, {"x", "", "?", "="}},
        {w.lblMinimise, {"", "~", "", "="}}, // clears exit and About, not the roll-up glyph
        {w.lblAbout, {"", "~", "?", "="}},   // clears nothing
        {w.imgControlBox, {"", "", "", ""}, {200, 12}},
        {w.lblShort, {"", "", "", "="}},
        {w.lblAbout, {"", "", "?", "="}},
        {w.imgRight, {"", "", "?", "="}}, // the edges have no glyph handler
        {w.lblTitle, {"", "", "?", "="}},
        {&w, {"", "", "", ""}}, // the window's bare surface
    };
    int index = 0;
    for (const Step &step : steps) {
        // When set, step.at is a point not covered by the labels lying on the control box.
        QTest::mouseMove(step.over, step.at.isNull() ? step.over->rect().center() : step.at);
        EXPECT_EQ(glyphs(), step.after)
            << "after step " << index << " over " << step.over->objectName().toStdString();
        ++index;
    }

    EXPECT_EQ(w.lblExit->toolTip(), "Exit Quillsong");
    EXPECT_EQ(w.lblMinimise->toolTip(), "Minimise Quillsong");
    EXPECT_EQ(w.lblAbout->toolTip(), "Help and About Quillsong");
    EXPECT_EQ(w.lblShort->toolTip(), "Title Bar");
}

// Eight drag elements get a press, a move of (37, -21) and a release, with left, right and middle
// buttons in turn. The window must move by exactly the offset and ignore a later move. The labels,
// the window itself and the list picture must not drag it.
TEST_F(TitleBarTest, EveryDragElementAndNothingElseDragsTheWindowWithAnyButton) {
    frmMain &w = window();
    w.show();
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const QPoint offset(37, -21);

    int pressed = 0;
    for (QWidget *element :
         std::initializer_list<QWidget *>{w.lblTitle, w.imgControlBox, w.imgBottom, w.lblDiskInfo,
                                          w.imgLeft, w.imgRight, w.imgSplit[0], w.imgSplit[1]}) {
        const Qt::MouseButton button = buttons[pressed++ % 3];
        const QPoint start = w.pos();
        // A point of the element that lies inside the window.
        const QRect visible = element->geometry().intersected(w.rect());
        const QPoint press = w.mapToGlobal(visible.center());
        // Puts the real cursor on the press point so it agrees with the events' global positions.
        QCursor::setPos(press);
        sendMouse(element, QEvent::MouseButtonPress, button, press);
        sendMouse(element, QEvent::MouseMove, button, press + offset);
        EXPECT_EQ(w.pos(), start + offset) << element->objectName().toStdString();
        sendMouse(element, QEvent::MouseButtonRelease, button, press + offset);
        sendMouse(element, QEvent::MouseMove, button, press + 2 * offset);
        EXPECT_EQ(w.pos(), start + offset) << "the drag ends with the release";
    }

    for (QWidget *other : std::initializer_list<QWidget *>{w.lblExit, w.lblMinimise, w.lblAbout,
                                                           w.lblShort, &w, w.imgList}) {
        const QPoint start = w.pos();
        const QPoint press = other->mapToGlobal(other->rect().center());
        QCursor::setPos(press);
        sendMouse(other, QEvent::MouseButtonPress, Qt::RightButton, press);
        sendMouse(other, QEvent::MouseMove, Qt::RightButton, press + offset);
        sendMouse(other, QEvent::MouseButtonRelease, Qt::RightButton, press + offset);
        EXPECT_EQ(w.pos(), start) << other->objectName().toStdString();
    }
}

// 3870 twips is 258 pixels, 15 per pixel. Rolling up gives 285 twips, 19 pixels, and keeps the
// width, the top-left at (40, 50) and the place of children such as cmdSettings. A second click
// gives back 3870, and after setHeightTwips(3000) a click leaves 3000 twips, 200 pixels.
TEST_F(TitleBarTest, RollUpKeepsTheTopEdgeAndTheControls) {
    frmMain &w = window();
    w.show();
    w.move(40, 50);
    EXPECT_EQ(w.heightTwips(), 3870);

    QTest::mouseClick(w.lblShort, Qt::LeftButton);
    EXPECT_EQ(w.heightTwips(), 285);
    EXPECT_EQ(w.height(), 19);
    EXPECT_EQ(w.width(), 652);
    EXPECT_EQ(w.pos(), QPoint(40, 50));
    EXPECT_EQ(w.cmdSettings->geometry().topLeft(), QPoint(16, 208));

    QTest::mouseClick(w.lblShort, Qt::LeftButton);
    EXPECT_EQ(w.heightTwips(), 3870);
    EXPECT_EQ(w.height(), 258);
    EXPECT_EQ(w.pos(), QPoint(40, 50));

    w.setHeightTwips(3000);
    QTest::mouseClick(w.lblShort, Qt::LeftButton);
    EXPECT_EQ(w.heightTwips(), 3000);
    EXPECT_EQ(w.height(), 200);
}

// Minimising must not end the program.
TEST_F(TitleBarTest, MinimiseLabelMinimises) {
    frmMain &w = window();
    w.show();
    QTest::mouseClick(w.lblMinimise, Qt::LeftButton);
    EXPECT_TRUE(w.isMinimized());
    EXPECT_EQ(m_endings, 0);
}

// With the settings timer running and help opened from About, the exit label still ends the
// program once and hides the window; a close from the window system counts as a second ending.
TEST_F(TitleBarTest, ExitEndsTheProgramWhateverIsRunning) {
    frmMain &w = window();
    w.show();
    w.cmdSettings_Click();
    w.tmrSettings_Timer();
    frmAbout::open()->cmdHelp_Click();
    ASSERT_TRUE(w.tmrSettings->isActive());

    QTest::mouseClick(w.lblExit, Qt::LeftButton);
    EXPECT_EQ(m_endings, 1);
    EXPECT_TRUE(w.isHidden());

    // A close request from the window system ends it the same way.
    w.show();
    w.close();
    EXPECT_EQ(m_endings, 2);
}
