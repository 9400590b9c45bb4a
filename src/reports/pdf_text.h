#pragma once

#include <QColor>
#include <QList>
#include <QString>

// How a run of document text looks. The family is the page theme's unless one is named here.
struct PdfTextStyle
{
    qreal size = 12; // points
    bool bold = false;
    QColor colour = Qt::black;
    QString family;

    bool operator==(const PdfTextStyle &other) const = default;
};

// One run of text in one style, painted as it stands (never read as markup).
struct PdfSpan
{
    QString text;
    PdfTextStyle style;

    bool operator==(const PdfSpan &other) const = default;
};

// The content of one paragraph: its runs in order, and the style that gives an empty paragraph its
// line height.
struct PdfTextRow
{
    QList<PdfSpan> spans;
    PdfTextStyle style;

    QString text() const;
};

// A style of the theme's family.
inline PdfTextStyle pdfStyle(qreal size, bool bold = false, QColor colour = Qt::black)
{
    return PdfTextStyle{size, bold, colour, {}};
}
