/*
 * Builds a flat tool button with the workbook icon and a pointing-hand cursor, and sets its
 * tooltip and accessible name from the locale now and again whenever lang() notifies its listener.
 */
#include "shell/controls/excel_button.h"

#include "utils/app_locale.h"

ExcelButton::ExcelButton(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("excel"));
    setIcon(QIcon(QStringLiteral(":/assets/icons/excel_icon.png")));
    setIconSize(QSize(28, 28));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

void ExcelButton::retranslate()
{
    const QString tip = AppLocale().getLang(QStringLiteral("Excel'e Aktar"), QStringLiteral("L670"));
    setToolTip(tip);
    setAccessibleName(tip);
}
