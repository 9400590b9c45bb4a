/*
 * Implements the sign-in field checks with two regular expressions built once and two message
 * checks. The e-mail checks answer a bool; the others answer an AppLocale message chosen by its
 * code, or an empty text. Password length counts UTF-16 units, as QString::size does.
 */
#include "utils/login_rules.h"

#include "utils/app_locale.h"

#include <QRegularExpression>

bool LoginRules::isSignInEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+"));
    return pattern.match(text).hasMatch();
}

bool LoginRules::isRegistrationEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\S+@\\S+\\.\\S+"));
    return pattern.match(text).hasMatch();
}

QString LoginRules::signInPassword(const QString &text)
{
    const AppLocale locale;
    if (text.isEmpty())
        return locale.getLang(QStringLiteral("Parola boş olamaz"), QStringLiteral("L342"));
    if (text.size() < 6)
        return locale.getLang(QStringLiteral("Parola en az 6 karakter olmalı"), QStringLiteral("L343"));
    return {};
}

QString LoginRules::required(const QString &text)
{
    return text.isEmpty()
               ? AppLocale().getLang(QStringLiteral("Bu alan boş bırakılamaz"), QStringLiteral("L81"))
               : QString();
}
