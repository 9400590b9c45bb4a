/*
 * Formats amounts through the money formatter. Picks a balance's colour by its sign, using the
 * scheme's text colour at zero.
 */
#include "dashboard/summary_figures.h"

#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/formating.h"

QString SummaryFigures::amountText(Money amount, const QString &currency)
{
    return Formating().money(amount, currency);
}

QColor SummaryFigures::balanceColor(Money value)
{
    if (value > Money())
        return QColor::fromRgba(0xFF10B981);
    if (value.isNegative())
        return QColor::fromRgba(negativeBalanceColor);
    return Theme::scheme().onSurface;
}
