#pragma once

#include <functional>
#include <initializer_list>

// Runs each step in turn; a step that fails is skipped and the next one runs.
// This is the one place where the program's "carry on after a failure" mode lives.
void skipFailingSteps(std::initializer_list<std::function<void()>> steps);

// One guarded step: true when it ran to its end.
bool tryStep(const std::function<void()> &step);
