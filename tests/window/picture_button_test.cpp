/*
 * Exercises MacOsButton as a child of a shown host widget. Its hover face follows the mouse over
 * the click label and is reset by a release or a timer tick. A Click signal comes only from a left
 * click on that label. Its properties are stored, signalled and saved to a PropertyBag without
 * changing how it looks or behaves.
 */
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/mouse_label.h"
#include "core/twips.h"
#include "picture_button/mac_os_button.h"

namespace {

QFont hostFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

// Builds the button in run mode with the host's bold 9-point font as its ambient font; the host is
// the button's Qt parent, so destroying the struct frees both.
struct ButtonOnHost {
    ButtonOnHost() : button(new MacOsButton(&host, Ambient{HostMode::Run, hostFont()})) {
        host.resize(200, 100);
        button->setGeometry(twips::rect(0, 0, 1215, 375));
        host.show();
    }
    QWidget host;
    MacOsButton *button;
};

} // namespace

TEST(MacOsButton, FaceFollowsMovesReleasesAndTicks) {
    ButtonOnHost on;
    MacOsButton &button = *on.button;
    EXPECT_FALSE(button.showsHoverFace());

    QTest::mouseMove(button.lblClick(), QPoint(10, 10));
    EXPECT_TRUE(button.showsHoverFace());
    // Invoking timeout emits the signal at once, so the tick runs without waiting for the
    // interval.
    QMetaObject::invokeMethod(button.Timer1(), "timeout");
    EXPECT_FALSE(button.showsHoverFace()) << "a tick puts the normal face back";

    QTest::mouseMove(button.lblClick(), QPoint(20, 10));
    EXPECT_TRUE(button.showsHoverFace());
    // The white strip right of the click label is the control's own surface.
    QTest::mouseMove(&button, QPoint(78, 10));
    EXPECT_FALSE(button.showsHoverFace());

    QTest::mouseMove(button.lblClick(), QPoint(20, 10));
    // A right press keeps the hover face; only the release puts the normal face back and leaves
    // the 500 ms timer running.
    QTest::mousePress(button.lblClick(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_TRUE(button.showsHoverFace()) << "no pressed face";
    QTest::mouseRelease(button.lblClick(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_FALSE(button.showsHoverFace());
    EXPECT_EQ(button.Timer1()->interval(), 500);
    EXPECT_TRUE(button.Timer1()->isActive());
}

TEST(MacOsButton, ClickComesFromALeftClickOnTheClickLabelOnly) {
    ButtonOnHost on;
    MacOsButton &button = *on.button;
    bool normalFaceInHandler = false;
    QObject::connect(&button, &MacOsButton::Click,
                     [&] { normalFaceInHandler = !button.showsHoverFace(); });
    QSignalSpy clicks(&button, &MacOsButton::Click);

    QTest::mouseMove(button.lblClick(), QPoint(10, 10));
    QTest::mouseClick(button.lblClick(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(normalFaceInHandler);

    QTest::mouseClick(button.lblClick(), Qt::RightButton, {}, QPoint(10, 10));
    // x 78 lies on the control's own surface to the right of the click label, so a left click
    // there emits nothing, and neither do a right click, Space or Return.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(78, 10));
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);

    button.LetEnabled(false);
    QTest::mouseClick(button.lblClick(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 2) << "Enabled is stored, never applied";
}

TEST(MacOsButton, PropertiesAreStoredButNeverApplied) {
    ButtonOnHost on;
    MacOsButton &button = *on.button;
    QSignalSpy changed(&button, &MacOsButton::PropertyChanged);
    const QFont captionFontBefore = button.lblButtonText()->font();

    auto courier = std::make_shared<QFont>(QStringLiteral("Courier"), 20);
    // Each of the four setters emits PropertyChanged once, and Refresh adds none, as the count of
    // four shows.
    button.SetFont(courier);
    button.LetBackColor(0xFF);
    button.LetEnabled(false);
    button.LetCaption(QString());
    button.Refresh();

    EXPECT_EQ(button.Font(), courier) << "the font is kept by reference";
    EXPECT_EQ(button.BackColor(), 0xFFu);
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(button.Caption(), QString());
    EXPECT_EQ(button.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(button.lblButtonText()->font(), captionFontBefore);
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Font"));
    EXPECT_EQ(changed.at(3).at(0).toString(), QStringLiteral("Caption"));
}

TEST(MacOsButton, ReadsAndWritesItsStoredLayout) {
    ButtonOnHost on;
    MacOsButton &button = *on.button;

    // Property names match without regard to case, and every property absent from the bag takes
    // its default, including the host's font.
    button.ReadProperties(
        PropertyBag({{QStringLiteral("CAPTION"), QStringLiteral("Copy to iPod")}}));
    EXPECT_EQ(button.Caption(), QStringLiteral("Copy to iPod"));
    EXPECT_EQ(button.BackColor(), 0u);
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(encodeFont(*button.Font()), encodeFont(hostFont())) << "the host's font by default";

    button.ReadProperties(
        PropertyBag({{QStringLiteral("font"), QStringLiteral("MS Sans Serif,8.25,400,0")}}));
    // Reading a second bag resets the caption, since that bag holds none.
    EXPECT_EQ(button.Caption(), QString());
    EXPECT_EQ(button.Font()->family(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(button.Font()->pointSizeF(), 8.25);

    button.LetCaption(QStringLiteral("Close"));
    PropertyBag written;
    button.WriteProperties(written);
    // Only properties that differ from their defaults are written, under lowercase names, so
    // BackColor 0 and Enabled false are left out.
    EXPECT_EQ(written.entries().keys(),
              (QStringList{QStringLiteral("caption"), QStringLiteral("font")}));
    EXPECT_EQ(written.read(QStringLiteral("Font"), {}).toString(),
              QStringLiteral("MS Sans Serif,8.25,400,0"));

    button.LetBackColor(12);
    // InitProperties puts BackColor back to its default of 0.
    button.InitProperties();
    EXPECT_EQ(button.BackColor(), 0u);
    EXPECT_EQ(button.Caption(), QStringLiteral("Close")) << "a new instance's caption is untouched";
}
