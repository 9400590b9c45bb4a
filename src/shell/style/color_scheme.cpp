/*
 * Derives a whole light or dark colour scheme from one seed colour. The seed's hue feeds six tonal
 * palettes of fixed or floored chroma, and each named colour is one tone of one palette, with its
 * light and dark tones given side by side.
 */
#include "shell/style/color_scheme.h"

#include "shell/style/tonal_palette.h"

#include <algorithm>

ColorScheme ColorScheme::fromSeed(const QColor &seed, bool dark)
{
    const TonalPalette source = TonalPalette::fromColor(seed);
    const double hue = source.hue();
    // The floor of 48 keeps a greyish seed from giving a grey primary: a seed of chroma 10 still
    // yields a primary of chroma 48.
    const TonalPalette primary(hue, std::max(48.0, source.chroma()));
    const TonalPalette secondary(hue, 16.0);
    // TonalPalette wraps the hue, so a seed hue of 330 gives a tertiary hue of 30.
    const TonalPalette tertiary(hue + 60.0, 24.0);
    const TonalPalette neutral(hue, 4.0);
    const TonalPalette neutralVariant(hue, 8.0);
    // Error colours use a fixed hue and chroma, the same for every seed.
    const TonalPalette error(25.0, 84.0);

    // Tones of the light scheme, and in the second column of the dark one.
    const auto pick = [dark](double light, double darkTone) { return dark ? darkTone : light; };

    ColorScheme s;
    s.dark = dark;
    s.seed = seed;
    s.primary = primary.tone(pick(40, 80));
    s.onPrimary = primary.tone(pick(100, 20));
    s.primaryContainer = primary.tone(pick(90, 30));
    s.onPrimaryContainer = primary.tone(pick(10, 90));
    s.secondary = secondary.tone(pick(40, 80));
    s.onSecondary = secondary.tone(pick(100, 20));
    s.secondaryContainer = secondary.tone(pick(90, 30));
    s.onSecondaryContainer = secondary.tone(pick(10, 90));
    s.tertiary = tertiary.tone(pick(40, 80));
    s.onTertiary = tertiary.tone(pick(100, 20));
    s.error = error.tone(pick(40, 80));
    s.onError = error.tone(pick(100, 20));
    s.errorContainer = error.tone(pick(90, 30));
    s.onErrorContainer = error.tone(pick(10, 90));
    s.surface = neutral.tone(pick(98, 6));
    s.onSurface = neutral.tone(pick(10, 90));
    s.surfaceVariant = neutralVariant.tone(pick(90, 30));
    s.onSurfaceVariant = neutralVariant.tone(pick(30, 80));
    s.surfaceContainer = neutral.tone(pick(94, 12));
    s.surfaceContainerHigh = neutral.tone(pick(92, 17));
    s.surfaceContainerHighest = neutral.tone(pick(90, 22));
    s.outline = neutralVariant.tone(pick(50, 60));
    s.outlineVariant = neutralVariant.tone(pick(80, 30));
    s.inverseSurface = neutral.tone(pick(20, 90));
    s.onInverseSurface = neutral.tone(pick(95, 20));
    s.shadow = Qt::black;
    return s;
}

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}
