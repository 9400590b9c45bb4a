#include "dashboard/summary_figures.h"

#include "shell/style/theme.h"
#include "utils/formating.h"

#include <cmath>

QString SummaryFigures::amountText(double amount, const QString &currency)
{
    const Formating formating;
    return formating.currency(formating.plain(std::abs(amount)), currency);
}

QColor SummaryFigures::balanceColor(double value)
{
    if (value > 0)
        return QColor::fromRgba(0xFF10B981);
    if (value < 0)
        return QColor::fromRgba(0xFFEF4444);
    return Theme::scheme().onSurface;
}
