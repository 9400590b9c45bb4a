/*
 * Builds the two label kinds used on the sign-in sub-pages: a wrapping 24-pixel heading and a
 * wrapping body line in translucent white.
 */
#include "app/login/login_form_parts.h"

#include <QLabel>

QLabel *LoginFormParts::heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("heading"));
    // Plain text, so the strings show as typed and are never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    QFont font = label->font();
    font.setPixelSize(24);
    label->setFont(font);
    return label;
}

QLabel *LoginFormParts::text(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 180));
    label->setPalette(palette);
    return label;
}
