/*
 * Checks that panelSlide's opening ticks carry the height from closedHeight to exactly 3015 and
 * then stop the timer, and that closing stops exactly at 135.
 */
#include <gtest/gtest.h>

#include "core/panel_slide.h"

TEST(PanelSlide, StepsMeetBothBoundsExactly) {
    int height = panelSlide::closedHeight;
    int ticks = 0;
    // Each tick is fed the height from the last one; the tick that turns the timer off is counted
    // among the 144.
    for (auto tick = panelSlide::opening(height);; tick = panelSlide::opening(height)) {
        height = tick.height;
        ++ticks;
        if (!tick.timerOn)
            break;
    }
    EXPECT_EQ(height, 3015);
    EXPECT_EQ(ticks, 144);
    EXPECT_TRUE(panelSlide::opening(3015).timerOn) << "at the top a tick changes nothing";
    EXPECT_EQ(panelSlide::opening(3015).height, 3015);
    EXPECT_EQ(panelSlide::closing(155).height, 135);
    EXPECT_FALSE(panelSlide::closing(155).timerOn);
}
