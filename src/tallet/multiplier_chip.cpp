/*
 * Returns a widget either way, so callers can add it to a layout without a check. Exactly 1 gives
 * a zero-size empty widget; any other value gives a plain-text bold label.
 */
#include "multiplier_chip.h"

#include "utils/tallet_functions.h"

#include <QLabel>

QWidget *multiplierChip(double multiplier, QWidget *parent)
{
    if (multiplier == 1.0) {
        auto *nothing = new QWidget(parent);
        nothing->setFixedSize(0, 0);
        return nothing;
    }
    auto *label = new QLabel(QStringLiteral("x") + removeTrailingZeros(multiplier), parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(5, 0, 0, 0);
    return label;
}
