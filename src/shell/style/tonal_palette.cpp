/*
 * Converts between sRGB and CIE LCh under the D65 white point. fromColor goes from sRGB through
 * linear RGB, XYZ and Lab to hue and chroma, while tone goes the other way from a lightness and
 * the palette's chroma and hue. When that LCh colour falls outside sRGB, tone bisects the chroma
 * down until it fits, keeping hue and lightness.
 */
#include "shell/style/tonal_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// D65 white point of sRGB.
constexpr double kWhiteX = 95.047;
constexpr double kWhiteY = 100.0;
constexpr double kWhiteZ = 108.883;

double linearize(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double delinearize(double channel)
{
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1.0 / 2.4) - 0.055;
}

double labF(double t)
{
    // The CIE constants ε (about 0.008856) and κ (about 903.3) separate the cube-root part of the
    // Lab curve from its linear part near black.
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    const double cube = f * f * f;
    return cube > e ? cube : (116.0 * f - 16.0) / k;
}

// sRGB channels in 0..1 of an LCh colour, or nothing when it lies outside the sRGB gamut.
std::optional<std::array<double, 3>> lchToRgb(double lightness, double chroma, double hue)
{
    const double radians = hue * std::numbers::pi / 180.0;
    const double a = chroma * std::cos(radians);
    const double b = chroma * std::sin(radians);
    const double fy = (lightness + 16.0) / 116.0;
    const double x = kWhiteX * labFInverse(fy + a / 500.0) / 100.0;
    const double y = kWhiteY * labFInverse(fy) / 100.0;
    const double z = kWhiteZ * labFInverse(fy - b / 200.0) / 100.0;
    const std::array<double, 3> linear = {
        3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
        -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
        0.0556434 * x - 0.2040259 * y + 1.0572252 * z,
    };
    std::array<double, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        // A margin of 1e-4 lets rounding error pass as in gamut; such values are then clamped into
        // 0..1 before the sRGB curve is applied.
        if (linear[i] < -1e-4 || linear[i] > 1.0 + 1e-4)
            return std::nullopt;
        rgb[i] = std::clamp(delinearize(std::clamp(linear[i], 0.0, 1.0)), 0.0, 1.0);
    }
    return rgb;
}

QColor toColor(const std::array<double, 3> &rgb)
{
    const auto channel = [](double v) { return int(std::lround(v * 255.0)); };
    return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

} // namespace

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0)), m_chroma(std::max(0.0, chroma))
{}

TonalPalette TonalPalette::fromColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    const double r = linearize(rgb.redF());
    const double g = linearize(rgb.greenF());
    const double b = linearize(rgb.blueF());
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) * 100.0;
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) * 100.0;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) * 100.0;
    const double fx = labF(x / kWhiteX);
    const double fy = labF(y / kWhiteY);
    const double fz = labF(z / kWhiteZ);
    const double labA = 500.0 * (fx - fy);
    const double labB = 200.0 * (fy - fz);
    // atan2 gives -180 to 180 degrees, and the constructor wraps the negatives into 0..360.
    return TonalPalette(std::atan2(labB, labA) * 180.0 / std::numbers::pi, std::hypot(labA, labB));
}

QColor TonalPalette::tone(double tone) const
{
    const double lightness = std::clamp(tone, 0.0, 100.0);
    if (const auto rgb = lchToRgb(lightness, m_chroma, m_hue))
        return toColor(*rgb);
    // Out of gamut: find the highest chroma that still fits at this hue and tone.
    double low = 0.0;
    double high = m_chroma;
    // Twenty-four halvings bring the chroma to within m_chroma / 2^24 of the gamut edge, about
    // 3e-6 for a chroma of 48. Apart from its start at 0, low only ever takes middles that were in
    // gamut.
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2.0;
        (lchToRgb(lightness, middle, m_hue) ? low : high) = middle;
    }
    return toColor(lchToRgb(lightness, low, m_hue).value_or(std::array<double, 3>{}));
}
