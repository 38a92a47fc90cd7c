#pragma once

// The two panels slide in 20-twip steps between their closed and open heights.
namespace panelSlide {

inline constexpr int closedHeight = 135;
inline constexpr int openHeight = 3015;
inline constexpr int step = 20;

struct Tick {
    int height;
    bool timerOn;
};

// One tick of the opening slide: at the open height nothing moves, yet the timer stays on.
constexpr Tick opening(int height) {
    if (height == openHeight)
        return {height, true};
    height += step;
    return {height, height != openHeight};
}

// One tick of the closing slide; at the closed height the timer stops and the panel hides.
constexpr Tick closing(int height) {
    height -= step;
    return {height, height != closedHeight};
}

} // namespace panelSlide
