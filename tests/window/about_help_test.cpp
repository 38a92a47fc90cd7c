/*
 * Drives the About and Help windows through the main-window fixture. Each window is a single
 * instance reached through static open() and instance(). Closing a window clears its instance at
 * once, but the widget itself is only deleted later by the event loop, which settle() forces. The
 * tests check centring on the primary screen, fixed sizes and captions, that the link hands its
 * address to the fixture's dialog recorder, and that Help has no parent, so it stays open after
 * About is closed.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "controls/frame_shape.h"
#include "controls/mouse_label.h"
#include "main_window/about_window.h"
#include "main_window/help_window.h"
#include "picture_button/mac_os_button.h"
#include "support/window/main_window_fixture.h"

namespace {

// Adds helpers for clicking picture buttons and for flushing deferred deletions on top of the
// main-window fixture.
class AboutHelpTest : public MainWindowTest {
protected:
    // A MacOsButton is clicked through the widget its lblClick returns, not through the button
    // itself.
    static void click(MacOsButton *button) {
        QTest::mouseClick(button->lblClick(), Qt::LeftButton);
    }
    // Runs the deletions that closing windows left for the event loop.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Windows are expected to be centred on the available area of the primary screen, not on the main
// window.
QPoint screenCentre() {
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

} // namespace

// A second click on the same label must give back the same instance. The window is frameless, has
// no parent, is not modal, measures 361x297, is centred, and its Shape1 covers the whole client
// area.
TEST_F(AboutHelpTest, AboutLabelOpensOneCentredModelessAboutWindow) {
    frmMain &w = window();
    w.show();
    QTest::mouseClick(w.lblAbout, Qt::LeftButton);
    frmAbout *about = frmAbout::instance();
    ASSERT_NE(about, nullptr);
    QTest::mouseClick(w.lblAbout, Qt::LeftButton);
    EXPECT_EQ(frmAbout::instance(), about) << "a second click makes no second window";
    EXPECT_TRUE(QTest::qWaitForWindowActive(about));

    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->parentWidget(), nullptr);
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about->windowType(), Qt::Window);
    EXPECT_EQ(about->size(), QSize(361, 297));
    EXPECT_EQ(about->geometry().center(), screenCentre());
    EXPECT_EQ(about->Shape1->geometry(), about->rect());

    EXPECT_EQ(about->cmdHelp->Caption(), "Help");
    EXPECT_EQ(about->cmdClose->Caption(), "Close");
    EXPECT_EQ(about->cmdHelp->geometry(), QRect(112, 264, 81, 25));
    EXPECT_EQ(about->lblAbout->text(), "About");
    EXPECT_EQ(about->lblHelp->text(), "Help");
    EXPECT_EQ(about->lblHelpText->text(), "If you would like help in using Quillsong please "
                                          "click the button below or use our website.");
    EXPECT_TRUE(about->lblAboutText->text().contains("Orvanta"));
    EXPECT_EQ(about->imgPlug->pixmap().size(), QSize(100, 141));

    const MouseLabel *link = about->lblLink;
    EXPECT_EQ(link->text(), "https://www.orvanta.com/quillsong/");
    // The link must be at least as wide as its size hint so the address is not cut off, and its
    // right edge must stay 3 pixels inside the window so it does not cover the frame.
    EXPECT_GE(link->width(), link->sizeHint().width()) << "the whole address shows";
    EXPECT_LE(link->geometry().right(), about->width() - 3) << "inside the frame";
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().underline());
    // A bitmap cursor with its hotspot at (13, 4), not a standard pointing-hand shape.
    EXPECT_EQ(link->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(link->cursor().hotSpot(), QPoint(13, 4));

    // The main window answers while the About window is open.
    QTest::mouseClick(w.lblShort, Qt::LeftButton);
    // Clicking lblShort sets the main window to 285 twips while About is still open, which only
    // works because About is modeless.
    EXPECT_EQ(w.heightTwips(), 285);
}

// The fixture's m_dialogs records the address instead of starting a browser. After the click,
// About stays open and stays the same instance.
TEST_F(AboutHelpTest, LinkOpensTheWebsiteWithTheDefaultHandler) {
    frmAbout *about = frmAbout::open();
    QTest::mouseClick(about->lblLink, Qt::LeftButton);
    EXPECT_EQ(m_dialogs.opened, QStringList{"https://www.orvanta.com/quillsong/"});
    EXPECT_EQ(frmAbout::instance(), about);
    EXPECT_TRUE(about->isVisible());
}

// Help is created with no parent, so deleting About does not delete it, and a second click on Help
// returns the existing window.
TEST_F(AboutHelpTest, HelpOutlivesTheAboutWindowAndClosesItself) {
    frmAbout *about = frmAbout::open();
    click(about->cmdHelp);
    frmHelp *help = frmHelp::instance();
    ASSERT_NE(help, nullptr);
    click(about->cmdHelp);
    EXPECT_EQ(frmHelp::instance(), help) << "one Help window";
    EXPECT_EQ(help->parentWidget(), nullptr);

    // The QPointer becomes null only when the widget is destroyed, so it shows that the deletion
    // happens at settle() and not at the click.
    QPointer<frmAbout> closedAbout = about;
    click(about->cmdClose);
    // The instance is cleared at close time, before the deferred deletion runs.
    EXPECT_EQ(frmAbout::instance(), nullptr);
    settle();
    EXPECT_TRUE(closedAbout.isNull());
    EXPECT_EQ(frmHelp::instance(), help);
    EXPECT_TRUE(help->isVisible());

    QPointer<frmHelp> closedHelp = help;
    click(help->cmdClose);
    EXPECT_EQ(frmHelp::instance(), nullptr);
    settle();
    EXPECT_TRUE(closedHelp.isNull());
}

// The first window is moved to (5, 5) before closing. The new one is still centred, so no position
// carries over from the deleted instance.
TEST_F(AboutHelpTest, ReopenedAboutWindowIsNewAndCentredAgain) {
    frmAbout *first = frmAbout::open();
    first->move(5, 5);
    QPointer<frmAbout> closed = first;
    click(first->cmdClose);
    settle();
    ASSERT_TRUE(closed.isNull());

    frmAbout *second = frmAbout::open();
    EXPECT_EQ(second->geometry().center(), screenCentre());
    EXPECT_EQ(second->cmdClose->Caption(), "Close");
}

// Help measures 777x425 and is centred. Its Close button uses an 8.25-point, non-bold font and
// sits at (688, 392).
TEST_F(AboutHelpTest, HelpWindowShowsTheStepsAndRestoresItsButton) {
    frmHelp *help = frmHelp::open();
    EXPECT_EQ(help->size(), QSize(777, 425));
    EXPECT_EQ(help->geometry().center(), screenCentre());
    EXPECT_EQ(help->imgSteps->pixmap().size(), QSize(774, 357));
    EXPECT_EQ(help->lblSteps->text(),
              "Step 1: Adjust the settings and tell Quillsong where your iPod is. Step 2: Click "
              "\"List Songs\" wait until the iPod Database is Finished. Step 3: Highlight the "
              "song in the list and click \"Get Lyrics\" or Auto. Step 4: By Clicking \"Copy to "
              "iPod\" you have sent lyrics to the iPod");
    EXPECT_EQ(help->cmdClose->Caption(), "Close");
    EXPECT_EQ(help->cmdClose->Font()->family(), "MS Sans Serif");
    EXPECT_DOUBLE_EQ(help->cmdClose->Font()->pointSizeF(), 8.25);
    EXPECT_FALSE(help->cmdClose->Font()->bold());
    EXPECT_EQ(help->cmdClose->geometry(), QRect(688, 392, 81, 25));
}
