#pragma once

#include <string>

// Two readers in plain C++ that the song listing is measured against. Each gives the number
// of files below `folder` whose last 128 bytes begin with "TAG".

// The system calls the listing made, and nothing else: each folder is read twice (its
// sub-folders, then its matches) and each entry stat'ed; each match is stat'ed for its length,
// then opened, positioned, read for 128 bytes and closed. One thread.
int minimalWalk(const std::string &folder);

// About the least a reader can do: one walk that reads each folder once and tells folders by
// the entry's type, then open, fstat, pread and close of each match on `threads` threads.
int typedReader(const std::string &folder, int threads);
