/*
 * Computes the WCAG relative luminance and contrast ratio of colours. It uses them to pick an icon
 * colour for a selected entry that stands out from its background.
 */
#include "shell/home/side_bar_colors.h"

#include <cmath>

namespace {

double channel(float value)
{
    // Linearises an sRGB channel value in 0–1. Values at or below 0.03928 are divided by 12.92;
    // values above it go through the 2.4 power curve.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

namespace SideBarColors {

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance always goes on top, so the ratio is at least 1. The 0.05 terms keep
    // black from dividing by zero. Example: white (1.0) against black (0) gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor iconOn(const QColor &icon, const QColor &background)
{
    if (contrastRatio(icon, background) >= kSelectedIconContrast)
        return icon;
    // Away from the background: lighter on a dark selection, darker on a light one.
    const bool lighten = luminance(background) < 0.18;
    const QColor hsl = icon.toHsl();
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    hsl.getHslF(&hue, &saturation, &lightness);
    // Moves the lightness 1% of the remaining distance at a time towards white or towards black,
    // keeping hue and saturation. It stops at the first shade that reaches the required contrast.
    for (int step = 1; step <= 100; ++step) {
        const float shifted = lighten ? lightness + (1.0f - lightness) * float(step) / 100.0f
                                      : lightness * (1.0f - float(step) / 100.0f);
        // In the 8 bits per channel it is painted with.
        const QColor candidate(QColor::fromHslF(hue, saturation, shifted).rgb());
        if (contrastRatio(candidate, background) >= kSelectedIconContrast)
            return candidate;
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace SideBarColors
