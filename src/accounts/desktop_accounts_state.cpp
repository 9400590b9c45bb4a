/*
 * Configures the accounts list state with the accounts' sort key, the global account list and its
 * change stream, and starts it as soon as it is constructed. It also names the system accounts
 * that are hidden by id or key, and gives each filter its title.
 */
#include "accounts/desktop_accounts_state.h"

#include "utils/app_locale.h"

DesktopAccountsState::DesktopAccountsState(QObject *parent)
    : ListPageState<AccountModel>(accountListSortKey, accountsList(), accountChanges(), parent)
{
    start();
}

bool DesktopAccountsState::isHiddenSystemAccount(const AccountModel &account)
{
    static const QStringList hidden{"claims", "other_revenues", "other_expenses"};
    // A match on either the id or the key is enough; a missing field is compared as an empty
    // string.
    return hidden.contains(account.id.value_or(QString())) ||
           hidden.contains(account.key.value_or(QString()));
}

QString DesktopAccountsState::filterTitle(const QString &filter)
{
    const AppLocale l;
    if (filter == QLatin1String("active"))
        return l.getLang(QStringLiteral("Aktif Hesaplar"), QStringLiteral("L23"));
    if (filter == QLatin1String("inactive"))
        return l.getLang(QStringLiteral("Pasif Hesaplar"), QStringLiteral("L349"));
    // Any filter other than active or inactive gets the all-accounts title.
    return l.getLang(QStringLiteral("Tüm Hesaplar"), QStringLiteral("L526"));
}
