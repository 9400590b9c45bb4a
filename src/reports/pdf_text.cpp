/*
 * Joins a row's span texts into one string and builds the QFont for a text style, using the
 * theme's family when the style names none and turning off hinting.
 */
#include "reports/pdf_text.h"

#include "reports/pdf_page_theme.h"

QString PdfTextRow::text() const
{
    QString joined;
    for (const PdfSpan &span : spans)
        joined += span.text;
    return joined;
}

QFont PdfLayoutContext::font(const PdfTextStyle &style) const
{
    QFont font(style.family.isEmpty() ? theme.fontFamily : style.family);
    font.setPointSizeF(style.size);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
