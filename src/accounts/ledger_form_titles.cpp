/*
 * Looks up the two payment form titles in the current language, each with its default text and
 * key.
 */
#include "accounts/ledger_form_titles.h"

#include "utils/app_locale.h"

QString paymentAddTitle()
{
    return AppLocale().getLang(QStringLiteral("Ödeme Ekle"), QStringLiteral("L625"));
}

QString paymentEditTitle()
{
    return AppLocale().getLang(QStringLiteral("Ödeme Düzenle"), QStringLiteral("L646"));
}
