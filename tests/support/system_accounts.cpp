/*
 * Writes the four fixed accounts straight into one company's store, one seed call each, with the
 * same currency and flags.
 */
#include "system_accounts.h"

#include "test_service.h"

#include <QJsonObject>

void seedSystemAccounts(TestService &service, const QString &domain)
{
    const QString company = domain.isEmpty() ? service.company().domain : domain;
    const struct
    {
        const char *key;
        const char *name;
    } accounts[] = {{"main", "Ana Kasa"},
                    {"other_revenues", "Diğer Gelirler"},
                    {"other_expenses", "Diğer Giderler"},
                    {"claims", "Alacaklar"}};
    // Each key becomes both the record's _key and the part after "accounts/" in its _id, which
    // seed splits at the slash to find the collection.
    for (const auto &account : accounts)
        service.seed(company, {{"_id", QStringLiteral("accounts/") + QLatin1String(account.key)},
                               {"_key", QLatin1String(account.key)},
                               {"name", QString::fromUtf8(account.name)},
                               {"system", true},
                               {"default_currency", "TRY"},
                               {"archived", false}});
}
