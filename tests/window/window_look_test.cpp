/*
 * Checks how the main, wait, about and help windows look. Captions are tested by drawing their
 * text unclipped and finding where its dark pixels land. inkRect gives that area, expectShownWhole
 * tests it against its box and every holder up to the window, and expectEveryCaptionFits walks all
 * visible labels, right-box check boxes and grid headings. Further tests grab widgets to count
 * caption lines, and check label alignment, the grid heading's font and where a long folder
 * setting starts.
 */
#include <functional>

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include "controls/mouse_label.h"
#include "controls/picture_panel.h"
#include "controls/right_box_check_box.h"
#include "controls/song_grid.h"
#include "main_window/settings.h"
#include "main_window/wait_window.h"
#include "support/system/player_tree.h"
#include "support/window/main_window_fixture.h"
#include "system/registry.h"

namespace {

// The ink of a text drawn in a box of `size` with `flags`, in the box's coordinates: the text is
// drawn unclipped on a larger white canvas, so that whatever the box would cut shows outside it.
QRect inkRect(const QFont &font, const QSize &size, int flags, const QString &text) {
    const QRect box(QPoint(), size);
    // The canvas must cover both the box and the text's full bounding rectangle, so text that
    // spills out of the box still lands on the canvas.
    const QRect reach = QFontMetrics(font).boundingRect(box, flags, text).united(box);
    constexpr int margin = 8;
    QImage canvas(reach.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Moves the union's top-left corner to (margin, margin). For example, with reach at (-3, 0), a
    // box point p is drawn at p + (11, 8).
    painter.translate(QPoint(margin, margin) - reach.topLeft());
    painter.drawText(box, flags | Qt::TextDontClip, text);
    painter.end();

    QRect ink;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // 192 takes in the light grey of anti-aliased edges as ink, not just fully black
            // pixels.
            if (qGray(canvas.pixel(x, y)) < 192)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.translated(reach.topLeft() - QPoint(margin, margin));
}

// Checks that the text drawn in `box` of `widget` shows whole: its ink lies inside the box and
// inside every widget that holds it, up to its window.
void expectShownWhole(const QWidget *widget, const QRect &box, int flags, const QString &text,
                      const QFont &font) {
    // The ink is measured at the box's size and then moved to where the box sits in the widget.
    const QRect ink = inkRect(font, box.size(), flags, text).translated(box.topLeft());
    const std::string what = widget->objectName().toStdString() + " \"" + text.toStdString() + '"';
    EXPECT_TRUE(box.contains(ink))
        << what << ": ink at " << ink.x() << ", " << ink.y() << ", " << ink.width() << " x "
        << ink.height() << " in a box at " << box.x() << ", " << box.y() << ", " << box.width()
        << " x " << box.height();
    // Ink and holders are compared in window coordinates, because each holder has its own origin.
    const QRect inWindow = ink.translated(widget->mapTo(widget->window(), QPoint()));
    for (const QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        const QRect holderRect(holder->mapTo(holder->window(), QPoint()), holder->size());
        EXPECT_TRUE(holderRect.contains(inWindow))
            << what << " reaches out of " << holder->objectName().toStdString();
    }
}

// Every caption of a window that shows: labels (picture-button captions among them), check
// boxes and the song grid's headings.
void expectEveryCaptionFits(const QWidget &window) {
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        // Widgets hidden in the current state, such as a closed panel, are skipped.
        if (!widget->isVisibleTo(&window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (label->text().isEmpty())
                continue;
            // Word-wrapped labels are measured wrapped, so a long caption may take several lines
            // but not run past its box.
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            expectShownWhole(label, label->contentsRect(), flags, label->text(), label->font());
        } else if (const auto *box = qobject_cast<const RightBoxCheckBox *>(widget)) {
            expectShownWhole(box, box->captionRect(), RightBoxCheckBox::captionFlags, box->text(),
                             box->font());
        } else if (const auto *heading = qobject_cast<const QHeaderView *>(widget)) {
            const int margin = heading->style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int section = 0; section < heading->count(); ++section) {
                const QString text =
                    heading->model()->headerData(section, heading->orientation()).toString();
                // Each section loses the style's header margin at both sides. A section at 100
                // with width 80 and margin 3 gives a box at 103, 74 wide.
                const QRect box(heading->sectionViewportPosition(section) + margin, 0,
                                heading->sectionSize(section) - 2 * margin, heading->height());
                expectShownWhole(heading->viewport(), box, Qt::AlignCenter, text, heading->font());
            }
        }
        // A plain QCheckBox draws its caption where this test cannot find it, so any such box
        // fails instead of going unchecked.
        EXPECT_FALSE(qobject_cast<const QCheckBox *>(widget) &&
                     !qobject_cast<const RightBoxCheckBox *>(widget))
            << "a check box whose caption cannot be checked: "
            << widget->objectName().toStdString();
    }
}

void openPanel(QTimer *timer, const std::function<void()> &tick) {
    // Ticks until the timer stops. The cap of 1000 keeps a timer that never stops from hanging the
    // test.
    for (int ticks = 0; timer->isActive() && ticks < 1000; ++ticks)
        tick();
}

// The columns of ink in a widget as it is drawn: the first and last column that holds a dark
// pixel, and how many separate bands of rows do.
struct Ink {
    // Left and right stay -1 when no pixel is dark.
    int left = -1;
    int right = -1;
    int lineBands = 0;
};

Ink inkOf(QWidget *widget, const QRect &area) {
    const QImage image = widget->grab().toImage().copy(area);
    Ink ink;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool rowInked = false;
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            rowInked = true;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
        // A band starts at an inked row that follows a blank row. Rows 0-9 inked, 10-12 blank and
        // 13-20 inked give two bands.
        if (rowInked && !inBand)
            ++ink.lineBands;
        inBand = rowInked;
    }
    return ink;
}

} // namespace

class WindowLookTest : public MainWindowTest {};

TEST_F(WindowLookTest, NoCaptionIsCutInAnyWindow) {
    PlayerTree player(u'd');
    player.file(QStringLiteral("iPod_Control/Music/F00/a.mp3"),
                songFile("Arden Hollow", "The Long Road Home to the Sea"));
    frmMain &w = window();
    w.show();

    // States are reached in order and each builds on the one before. For example, listing songs
    // hides both panels opened earlier, and manual mode is clicked twice to return to automatic.
    const std::pair<const char *, std::function<void()>> states[] = {
        {"first start", [] {}},
        {"settings panel open",
         [&] {
             w.cmdSettings_Click();
             openPanel(w.tmrSettings, [&] { w.tmrSettings_Timer(); });
         }},
        {"tools panel open",
         [&] {
             w.cmdTools_Click();
             openPanel(w.tmrTools, [&] { w.tmrTools_Timer(); });
         }},
        {"songs listed",
         [&] {
             w.picTools->hide();
             w.picSettings->hide();
             w.txtDrvOutput->setText(QStringLiteral("d:"));
             w.cmdListSongs_Click();
         }},
        {"manual mode", [&] { w.cmdManualMode_Click(); }},
        {"automatic mode again", [&] { w.cmdManualMode_Click(); }},
    };
    for (const auto &[name, reach] : states) {
        SCOPED_TRACE(name);
        reach();
        // Lets layouts and pending repaints settle, so the geometry measured is the one shown.
        QCoreApplication::processEvents();
        expectEveryCaptionFits(w);
    }
    // Checked after the loop, so a grid that stayed empty fails here instead of passing with no
    // headings walked.
    ASSERT_EQ(w.lstFiles->Rows(), 2) << "the grid and its headings were walked";

    frmWait wait;
    expectEveryCaptionFits(wait);
    expectEveryCaptionFits(*frmAbout::open());
    expectEveryCaptionFits(*frmHelp::open());
}

TEST_F(WindowLookTest, CheckBoxCaptionsStartAtTheLeftEdgeAndWrapBesideTheBox) {
    frmMain &w = window();
    w.show();
    // Both panels are opened fully before measuring, so every check box has its final geometry.
    w.cmdTools_Click();
    openPanel(w.tmrTools, [&] { w.tmrTools_Timer(); });
    w.cmdSettings_Click();
    openPanel(w.tmrSettings, [&] { w.tmrSettings_Timer(); });

    struct Case {
        QCheckBox *box;
        int lines;
    };
    const Case cases[] = {
        {w.chkVoltage, 2}, {w.chkDeepSleep, 2}, {w.chkDiskSpin, 2}, {w.chkStartup, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        const auto *box = qobject_cast<RightBoxCheckBox *>(c.box);
        ASSERT_NE(box, nullptr);
        // right() of a rectangle is its last pixel column, so width() - 1 places the box flush
        // with the control's right edge.
        EXPECT_EQ(box->boxRect().right(), box->width() - 1) << "the box stands at the right edge";
        const Ink caption = inkOf(c.box, box->captionRect());
        // Two pixels of slack allow for the glyph's side bearing and anti-aliasing.
        EXPECT_LE(caption.left, 2) << "the caption starts at the control's left edge";
        // The longer captions wrap to two lines within the caption area beside the box.
        EXPECT_EQ(caption.lineBands, c.lines);
    }
    // "Save settings:" starts under "Device:", not against its box.
    EXPECT_EQ(w.chkStartup->mapTo(&w, QPoint()).x(), w.lblDeviceLocation->mapTo(&w, QPoint()).x());
}

TEST_F(WindowLookTest, LabelsShowTheirTextFromTheTopOfTheirBox) {
    frmMain &w = window();
    for (const QLabel *label : std::initializer_list<const QLabel *>{
             w.lblDrv, w.lblDrive, w.lblArtist, w.lblDiskInfo, w.lblTitle})
        EXPECT_TRUE(label->alignment() & Qt::AlignTop) << label->objectName().toStdString();
    EXPECT_TRUE(w.lblTitle->alignment() & Qt::AlignHCenter) << "a centred caption stays centred";
    EXPECT_TRUE(w.lblDiskInfo->alignment() & Qt::AlignHCenter);
}

TEST_F(WindowLookTest, TheGridHeadingIsInTheGridsFont) {
    frmMain &w = window();
    EXPECT_EQ(w.lstFiles->horizontalHeader()->font(), w.lstFiles->font());
    EXPECT_FALSE(w.lstFiles->horizontalHeader()->font().bold());
    // The heading must not fall back to a bold or differently sized style font.
    EXPECT_DOUBLE_EQ(w.lstFiles->horizontalHeader()->font().pointSizeF(), 8.25);
}

TEST_F(WindowLookTest, ALongFolderSettingShowsFromItsStart) {
    const QString folder =
        QStringLiteral("\\Some\\Very\\Long\\Folder\\Of\\The\\Player\\iPod_Control\\");
    // The folder is stored before the window is fetched, so it is what the window shows.
    RegistryShell().RegWrite(settingsKey + QStringLiteral("iPodDB"), folder);
    frmMain &w = window();
    EXPECT_EQ(w.txtiPodDB->text(), folder);
    // setText leaves the cursor at the end, which scrolls a long text to its tail. A cursor at 0
    // means the start of the folder is what shows.
    EXPECT_EQ(w.txtiPodDB->cursorPosition(), 0);
}
