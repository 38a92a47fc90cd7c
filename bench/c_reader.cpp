// One run of a plain C++ reader over a folder, in a process of its own as the program's listing
// is its first in a program just started: prints the milliseconds the read took, the process's
// start left out.
//     c_reader minimal FOLDER
//     c_reader typed THREADS FOLDER

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/c_readers.h"

int main(int argc, char **argv) {
    const bool minimal = argc == 3 && std::strcmp(argv[1], "minimal") == 0;
    const bool typed = argc == 4 && std::strcmp(argv[1], "typed") == 0;
    if (!minimal && !typed) {
        std::fprintf(stderr, "usage: c_reader minimal FOLDER | c_reader typed THREADS FOLDER\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const int found = minimal ? minimalWalk(argv[2]) : typedReader(argv[3], std::atoi(argv[2]));
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.3f %d\n", std::chrono::duration<double, std::milli>(end - start).count(), found);
    return 0;
}
