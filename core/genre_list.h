#pragma once

#include <array>

// The genre list: each name with its ID3v1 genre number, in the list's sorted order.
struct GenreEntry {
    const char *name;
    int number;
};

extern const std::array<GenreEntry, 149> genreList;
