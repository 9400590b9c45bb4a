#pragma once

#include <QColor>

// A family of colours of one hue and chroma that differ only in lightness. A tone runs from 0
// (black) to 100 (white) and is the colour's CIE L*; colours the screen cannot show lose chroma
// until they fit, keeping their hue and tone.
class TonalPalette
{
public:
    TonalPalette(double hue, double chroma);

    // The hue and chroma of `colour` in CIE LCh.
    static TonalPalette fromColor(const QColor &colour);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

    QColor tone(double tone) const;

private:
    double m_hue;
    double m_chroma;
};
