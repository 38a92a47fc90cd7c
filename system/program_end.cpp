#include "system/program_end.h"

#include <cstdio>

#include <unistd.h>

namespace {
std::function<void()> &installedEnding() {
    static std::function<void()> ending;
    return ending;
}
} // namespace

void setProgramEnding(std::function<void()> ending) {
    installedEnding() = std::move(ending);
}

void endProgram() {
    if (installedEnding()) {
        installedEnding()();
        return;
    }
    // Settings and notes reach their files before each call returns, so nothing is left to
    // flush but the standard streams; the windows go with the process.
    std::fflush(nullptr);
    _exit(0);
}
