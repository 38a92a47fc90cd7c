/*
 * Runs callables in order, catching any exception from each so one failure never stops the rest.
 */
#include "platform/skip_steps.h"

bool tryStep(const std::function<void()> &step) {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

void skipFailingSteps(std::initializer_list<std::function<void()>> steps) {
    for (const auto &step : steps)
        tryStep(step);
}
