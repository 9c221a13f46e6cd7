#pragma once

#include <QPoint>
#include <QSize>

namespace forms {

// The frame a window's outer size includes around its client area. The window sizes of the program are
// outer sizes drawn for this frame; using one fixed frame keeps every layout the same on any desktop.
inline constexpr QSize kFrameExtent{16, 35};

// Rounds to the nearest integer, exact halves to the even neighbour (2.5 -> 2, -38.5 -> -38).
int RoundHalfEven(double value);

// Where a window appears the first time in a run: centred with truncating division, never off the
// top-left corner of the screen.
QPoint FirstShowPosition(QSize screen, QSize outer);

// Centred with halves rounded to even and no clamp, so a window larger than the screen goes negative.
QPoint RoundedCentrePosition(QSize screen, QSize outer);

} // namespace forms
