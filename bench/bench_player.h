#pragma once

#include <QString>

// The benchmarks' player: 20,000 tagged MP3 files (4 KB of sound, then the tag) in 50 folders
// below iPod_Control/Music of `root`.
inline constexpr int benchFolders = 50;
inline constexpr int benchFilesPerFolder = 400;

void buildBenchPlayer(const QString &root);
