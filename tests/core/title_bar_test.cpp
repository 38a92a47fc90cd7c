/*
 * Checks that rolledHeight swaps 3870 and 285 and leaves the other heights tried, zero included,
 * unchanged.
 */
#include <gtest/gtest.h>

#include "core/title_bar.h"

TEST(TitleBarLogic, RollUpSwapsOnlyTheTwoHeights) {
    const std::pair<int, int> cases[] = {{3870, 285},  {285, 3870}, {3000, 3000},
                                         {3855, 3855}, {300, 300},  {0, 0}};
    for (const auto &[before, after] : cases)
        EXPECT_EQ(titleBar::rolledHeight(before), after) << before;
}
