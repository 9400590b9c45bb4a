/*
 * A row of round colour swatches that wrap onto new lines, one button per colour of `colors`, in
 * that list's order. The swatch whose colour matches the selection carries a check. The
 * constructor builds all buttons and then marks the initial selection. A click moves the check to
 * that swatch before the caller's `onPick` hears of it.
 */
#include "shell/controls/color_swatches.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/flow_layout.h"
#include "utils/glyphs.h"

#include <QToolButton>

const QList<QColor> &ColorSwatches::primaryColors()
{
    static const QList<QColor> colors = {
        QColor(0xF44336), QColor(0xE91E63), QColor(0x9C27B0), QColor(0x673AB7), QColor(0x3F51B5),
        QColor(0x2196F3), QColor(0x03A9F4), QColor(0x00BCD4), QColor(0x009688), QColor(0x4CAF50),
        QColor(0x8BC34A), QColor(0xCDDC39), QColor(0xFFEB3B), QColor(0xFFC107), QColor(0xFF9800),
        QColor(0xFF5722), QColor(0x795548), QColor(0x9E9E9E), QColor(0x607D8B)};
    return colors;
}

ColorSwatches::ColorSwatches(const QColor &selected, std::function<void(const QColor &)> onPick,
                             QWidget *parent, const QList<QColor> &colors, int size, const QColor &checkColor)
    : QWidget(parent), m_colors(colors), m_checkColor(checkColor)
{
    // Eight pixels between swatches across and down; rows wrap when the width runs out.
    auto *flow = new FlowLayout(this, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QColor &color : m_colors) {
        auto *button = new QToolButton(this);
        button->setFixedSize(size, size);
        button->setIconSize(QSize(20, 20));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(color.name().toUpper());
        // A radius of half the side makes each square button a circle: at the default 36 pixels,
        // an 18-pixel radius.
        button->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: %2px; border: none; }"
                           "QToolButton:focus { border: 2px solid palette(text); }")
                .arg(color.name())
                .arg(size / 2));
        connect(button, &QToolButton::clicked, this, [this, color, onPick] {
            // The check moves first, so `onPick` already sees this swatch marked.
            setSelected(color);
            if (onPick)
                onPick(color);
        });
        flow->addWidget(button);
        m_swatches.append(button);
    }
    // Runs only once every button exists, since setSelected walks m_swatches.
    setSelected(selected);
}

void ColorSwatches::setSelected(const QColor &color)
{
    m_selected = color;
    // m_swatches and m_colors were filled in the same loop, so index i names the same colour in
    // both.
    for (int i = 0; i < m_swatches.size(); ++i) {
        const QColor swatch = m_colors[i];
        const QColor ink = m_checkColor.isValid()      ? m_checkColor
                           : swatch.lightnessF() > 0.6 ? QColor(Qt::black)
                                                       : QColor(Qt::white);
        // Only red, green and blue are compared, so alpha is ignored. A colour missing from the
        // list leaves every swatch without a check. A swatch lighter than 0.6 (say 0.7) gets a
        // black check, a darker one a white check, unless m_checkColor overrides both.
        m_swatches[i]->setIcon(swatch.rgb() == color.rgb() ? MaterialIcons::icon(Glyph::Check, ink, 20)
                                                           : QIcon());
    }
}
