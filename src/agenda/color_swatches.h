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
    ColorSwatches(const QColor &selected, std::function<void(const QColor &)> onPick,
                  QWidget *parent = nullptr);

    // The Material primary colours (shade 500), in the palette's order.
    static const QList<QColor> &primaryColors();

    void setSelected(const QColor &color);
    QToolButton *swatch(int index) const { return m_swatches.value(index); }

private:
    QList<QToolButton *> m_swatches;
    QColor m_selected;
};
