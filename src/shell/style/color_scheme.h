#pragma once

#include <QColor>

// The named colours of one theme, generated from a seed colour. Every screen takes its colours from
// here (through `Theme::scheme()`) or from the application palette built from it.
struct ColorScheme
{
    bool dark = false;
    QColor seed;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor outline;
    QColor outlineVariant;
    QColor inverseSurface;
    QColor onInverseSurface;
    QColor shadow;

    static ColorScheme fromSeed(const QColor &seed, bool dark);
};

// `colour` with its alpha set to `alpha` (0 to 1).
QColor withAlpha(QColor colour, qreal alpha);
