/*
 * Builds the dark button of the sign-in screens, with a fixed height and a width that stretches.
 * Its style sheet uses the base colour for the normal state and that colour lightened by 25
 * percent on hover and by 50 percent when pressed.
 */
#include "shell/controls/secondary_button.h"

#include "utils/app_colors.h"

#include <QColor>

SecondaryButton::SecondaryButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : QPushButton(text, parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    const QColor background = QColor::fromRgba(kDarkSecondcolor);
    setStyleSheet(
        QStringLiteral("SecondaryButton { background-color: %1; color: white; border: none; "
                       "border-radius: 8px; font-size: 15px; font-weight: 500; }"
                       "SecondaryButton:hover { background-color: %2; }"
                       "SecondaryButton:pressed { background-color: %3; }")
            .arg(background.name(), background.lighter(125).name(), background.lighter(150).name()));
    // An empty callback is not connected, so a click then only emits the button's own clicked
    // signal.
    if (onPressed)
        connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
}
