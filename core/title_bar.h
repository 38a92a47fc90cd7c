#pragma once

#include <span>

#include <QString>

// The title bar's plain logic: which glyph captions a mouse move sets and clears, and the
// roll-up's heights.
namespace titleBar {

// The four glyph labels, by their place in the title strip.
enum class Glyph { Exit, Minimise, About, Short };

// Where the mouse moved.
enum class MoveOver { Exit, Minimise, About, Short, Form, ControlBox };

struct CaptionSetting {
    Glyph label;
    QString caption;
};

// The caption settings of one move, in the order they are made.
std::span<const CaptionSetting> captionSettings(MoveOver where);

inline constexpr int fullHeight = 3870;
inline constexpr int rolledUpHeight = 285;

// The window's height after a click of the roll-up label: the full and rolled-up heights
// swap, any other height stays as it is.
int rolledHeight(int heightTwips);

} // namespace titleBar
