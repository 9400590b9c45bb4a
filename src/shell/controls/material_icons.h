#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

// Glyphs of the bundled Material icons font, addressed by code point. The few code points the font
// lacks are drawn with the nearest glyph it has.
class MaterialIcons
{
public:
    static constexpr auto kFamily = "Material Icons";

    // The text that draws `codePoint` in `font()`.
    static QString glyph(char32_t codePoint);
    static QFont font(int pixelSize);
    // The glyph as an icon of `pixelSize` square in `colour`.
    static QIcon icon(char32_t codePoint, const QColor &colour, int pixelSize = 24);
};
