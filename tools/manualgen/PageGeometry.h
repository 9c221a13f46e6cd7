#pragma once

#include <algorithm>

// The manual's A4 page and where its drawings go. The generator lays the pages out with these numbers,
// and the tests that check how large the drawings print and where the text stands read them from here.
namespace page_geometry {

inline constexpr double kPageWidthMm = 210;
inline constexpr double kPageHeightMm = 297;
inline constexpr double kLeftMm = 25;
inline constexpr double kRightMm = 18;
inline constexpr double kTopMm = 22;
inline constexpr double kBottomMm = 22;

// The running head stands above a rule this far over the text area, the foot below a rule this far
// under it; between the rules and the text area nothing is printed.
inline constexpr double kHeaderRuleMm = 5;
inline constexpr double kFooterRuleMm = 7;

inline constexpr double kTextWidthMm = kPageWidthMm - kLeftMm - kRightMm;
inline constexpr double kTextHeightMm = kPageHeightMm - kTopMm - kBottomMm;

// The width a drawing of the given natural size takes in a text area: the fraction of the text width
// the text asks for, but never taller than most of a page, or the layout could not place it at all.
inline double DrawingWidth(double fraction, double textWidth, double textHeight, double naturalWidth,
                           double naturalHeight) {
    return std::min(textWidth * fraction, textHeight * 0.8 * naturalWidth / naturalHeight);
}

} // namespace page_geometry
