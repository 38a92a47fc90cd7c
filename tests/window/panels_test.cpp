/*
 * Steps the sliding tools and settings panels by calling their timer handlers directly, so slide
 * lengths and heights can be counted exactly; one test lets real timers run instead. Opening and
 * closing use separate timers that may both be active at once. The tests check that a crossed pair
 * of slides still ends fully open or fully closed.
 */
#include <QTest>
#include <QTimer>

#include "controls/picture_panel.h"
#include "support/window/main_window_fixture.h"

namespace {

// Runs a panel's ticks by hand, as the event loop would, until both its timers stop.
int runSlides(QTimer *opening, QTimer *closing, const std::function<void()> &openingTick,
              const std::function<void()> &closingTick, int limit = 1000) {
    int ticks = 0;
    // Each round runs the opening tick before the closing tick, the order the height counts below
    // rely on; the limit stops a slide that never ends from looping forever.
    while ((opening->isActive() || closing->isActive()) && ticks < limit) {
        if (opening->isActive())
            openingTick();
        if (closing->isActive())
            closingTick();
        ++ticks;
    }
    return ticks;
}

} // namespace

class PanelsTest : public MainWindowTest {};

TEST_F(PanelsTest, ToolsPanelOpensAndClosesIn144TicksEach) {
    frmMain &w = window();
    EXPECT_FALSE(w.picTools->isVisible());
    w.cmdTools_Click();
    EXPECT_TRUE(w.tmrTools->isActive());
    EXPECT_FALSE(w.picTools->isHidden());
    int ticks = 0;
    while (w.tmrTools->isActive() && ticks < 1000) {
        w.tmrTools_Timer();
        ++ticks;
    }
    // Going from 135 to 3015 twips in 144 ticks is 20 twips a tick; 3015 twips map to 201 pixels,
    // which is 15 twips each.
    EXPECT_EQ(ticks, 144);
    EXPECT_EQ(w.picTools->heightTwips(), 3015);
    EXPECT_EQ(w.picTools->height(), 201);

    w.cmdCloseTools_Click();
    ticks = 0;
    while (w.tmrCloseTools->isActive() && ticks < 1000) {
        w.tmrCloseTools_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 144);
    EXPECT_EQ(w.picTools->heightTwips(), 135);
    EXPECT_TRUE(w.picTools->isHidden());
}

TEST_F(PanelsTest, RepeatedOpeningClickBouncesOnceWhenClosed) {
    frmMain &w = window();
    w.cmdSettings_Click();
    while (w.tmrSettings->isActive())
        w.tmrSettings_Timer();
    w.cmdSettings_Click();
    EXPECT_TRUE(w.tmrSettings->isActive());
    // The panel is already at full height, so this tick leaves it at 3015 while the opening timer
    // keeps running into the close below.
    w.tmrSettings_Timer();
    EXPECT_EQ(w.picSettings->heightTwips(), 3015);

    w.cmdCloseSettings_Click();
    std::vector<int> heights;
    runSlides(
        w.tmrSettings, w.tmrclose, [&] { w.tmrSettings_Timer(); },
        [&] {
            w.tmrclose_Timer();
            heights.push_back(w.picSettings->heightTwips());
        });
    // First closing step 2995, the opening timer lifts it back once, then 144 steps down.
    ASSERT_GE(heights.size(), 2u);
    EXPECT_EQ(heights[0], 2995);
    EXPECT_EQ(heights[1], 2995);
    // Two entries at 2995, then 143 more steps of 20 down from 2995 to 135, give 145.
    EXPECT_EQ(heights.size(), 145u);
    EXPECT_EQ(w.picSettings->heightTwips(), 135);
    EXPECT_TRUE(w.picSettings->isHidden());
}

TEST_F(PanelsTest, CrossedSlidesNeverHangHalfWay) {
    frmMain &w = window();
    // Close clicked late in the opening slide.
    w.cmdTools_Click();
    while (w.picTools->heightTwips() < 2600)
        w.tmrTools_Timer();
    w.cmdCloseTools_Click();
    runSlides(
        w.tmrTools, w.tmrCloseTools, [&] { w.tmrTools_Timer(); }, [&] { w.tmrCloseTools_Timer(); });
    EXPECT_EQ(w.picTools->heightTwips(), 135);
    EXPECT_TRUE(w.picTools->isHidden());

    // Opening clicked during the closing slide.
    w.cmdTools_Click();
    runSlides(
        w.tmrTools, w.tmrCloseTools, [&] { w.tmrTools_Timer(); }, [&] { w.tmrCloseTools_Timer(); });
    w.cmdCloseTools_Click();
    // Thirty closing ticks lower the panel by 600 twips before the opening click must stop the
    // closing timer.
    for (int i = 0; i < 30; ++i)
        w.tmrCloseTools_Timer();
    w.cmdTools_Click();
    EXPECT_FALSE(w.tmrCloseTools->isActive());
    runSlides(
        w.tmrTools, w.tmrCloseTools, [&] { w.tmrTools_Timer(); }, [&] { w.tmrCloseTools_Timer(); });
    EXPECT_EQ(w.picTools->heightTwips(), 3015);
}

TEST_F(PanelsTest, RealTimersSlideThePanelOpen) {
    frmMain &w = window();
    w.show();
    w.cmdSettings_Click();
    // qWaitFor spins the event loop until the panel reaches full height or 20 seconds pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.picSettings->heightTwips() == 3015; }, 20000));
    EXPECT_FALSE(w.tmrSettings->isActive());
}

TEST_F(PanelsTest, TheWindowCarriesItsIconOnceTheEventLoopRuns) {
    frmMain &w = window();
    // The icon is checked only after pending events are processed, since the window is expected to
    // carry it from that point on.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.windowIcon().availableSizes().contains(QSize(32, 32)));
}
