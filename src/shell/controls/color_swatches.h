#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;

// The primary Material colours as round swatches; the selected one carries a check.
class ColorSwatches : public QWidget
{
    Q_OBJECT
public:
    // `colors` and the swatch size default to the primary colours at 36 pixels; a check colour,
    // when given, is used on every swatch instead of black or white by the swatch's lightness.
    ColorSwatches(const QColor &selected, std::function<void(const QColor &)> onPick,
                  QWidget *parent = nullptr, const QList<QColor> &colors = primaryColors(), int size = 36,
                  const QColor &checkColor = QColor());

    // The Material primary colours (shade 500), in the palette's order.
    static const QList<QColor> &primaryColors();

    void setSelected(const QColor &color);
    QToolButton *swatch(int index) const { return m_swatches.value(index); }

private:
    QList<QColor> m_colors;
    QColor m_checkColor;
    QList<QToolButton *> m_swatches;
    QColor m_selected;
};
