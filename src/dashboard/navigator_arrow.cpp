/*
 * Builds and recolours the navigator arrow buttons: make stores the glyph code point on the
 * button, and paint reads it back to render the icon, so paint only works on buttons from make.
 */
#include "dashboard/navigator_arrow.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"

#include <QToolButton>

namespace NavigatorArrow {

QToolButton *make(char32_t glyph, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    // Kept as an int property so paint can rebuild the icon later with no separate record of each
    // button's glyph.
    button->setProperty("glyph", int(glyph));
    return button;
}

void paint(std::initializer_list<QToolButton *> buttons)
{
    const QColor colour = Theme::scheme().onSurface;
    for (QToolButton *button : buttons)
        button->setIcon(MaterialIcons::icon(char32_t(button->property("glyph").toInt()), colour, 20));
}

} // namespace NavigatorArrow
