#pragma once

#include "records/account_model.h"
#include "shell/navigator/list_page_state.h"

// What the accounts page shows: the filter ("active", "inactive" or "all"), the search text, the sort
// order (kept under "account_list_sort"), the accounts of the last rebuild and the counts, and the
// account highlighted for 800 ms after its push. The three system accounts behind the ledger are
// never shown or counted.
class DesktopAccountsState : public ListPageState<AccountModel>
{
    Q_OBJECT
public:
    explicit DesktopAccountsState(QObject *parent = nullptr);

    // Whether an account is one of the hidden system accounts (by "_id" or "_key").
    static bool isHiddenSystemAccount(const AccountModel &account);
    // The title of a filter; the "all" title for any other value.
    static QString filterTitle(const QString &filter);

    QString filteredTitle() const { return filterTitle(m_filter.value()); }

protected:
    bool isListed(const AccountModel &account) const override { return !isHiddenSystemAccount(account); }
};
