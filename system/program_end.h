#pragma once

#include <functional>

// Ends the program at once, whatever is running (a listing's event-loop turns included).
// Tests install their own ending so that the test process lives on.
void endProgram();
void setProgramEnding(std::function<void()> ending);
