#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Places and sizes are kept in twips; pixels appear only where a widget is placed.
namespace twips {

inline constexpr int perPixel = 15;

constexpr int toPixels(int twips) {
    return twips >= 0 ? (twips + perPixel / 2) / perPixel : -((-twips + perPixel / 2) / perPixel);
}
constexpr int fromPixels(int pixels) {
    return pixels * perPixel;
}

inline QRect rect(int left, int top, int width, int height) {
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
inline QPoint point(int left, int top) {
    return QPoint(toPixels(left), toPixels(top));
}
inline QSize size(int width, int height) {
    return QSize(toPixels(width), toPixels(height));
}

} // namespace twips
