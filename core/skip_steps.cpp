/*
 * Runs steps with any exception caught, so a failing step never stops the rest.
 */
#include "core/skip_steps.h"

bool tryStep(Step step) {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

void skipFailingSteps(std::initializer_list<Step> steps) {
    for (const Step &step : steps)
        tryStep(step);
}
