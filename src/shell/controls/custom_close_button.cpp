/*
 * The shared "Kapat" button in text style; with no action it is shown but disabled.
 */
#include "shell/controls/custom_close_button.h"

#include "utils/app_locale.h"

CustomCloseButton::CustomCloseButton(std::function<void()> onPressed, QWidget *parent)
    : QPushButton(AppLocale().getLang(QStringLiteral("Kapat"), QStringLiteral("L261")), parent)
{
    setProperty("variant", QStringLiteral("text"));
    setCursor(Qt::PointingHandCursor);
    setEnabled(bool(onPressed));
    // Only a callable action is connected, so a click never calls an empty function.
    if (onPressed)
        connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
}
