#pragma once

#include <QColor>

// Colour rules of the side bar's entries.
namespace SideBarColors {

// The least contrast between a selected entry's icon and the selection behind it.
inline constexpr double kSelectedIconContrast = 3.0;

// The contrast ratio of two opaque colours, from 1 (equal) to 21 (black and white).
double contrastRatio(const QColor &a, const QColor &b);

// The entry's own icon colour, or, where it would not stand out from `background` by
// `kSelectedIconContrast`, the nearest lighter or darker shade of the same hue that does.
QColor iconOn(const QColor &icon, const QColor &background);

} // namespace SideBarColors
