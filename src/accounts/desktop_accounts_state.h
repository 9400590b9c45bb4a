#pragma once

#include "records/account_model.h"
#include "utils/global_state.h"
#include "utils/sort_manager.h"

#include <QObject>

class DesktopNavigatorController;

// What the accounts page shows: the filter ("active", "inactive" or "all"), the search text, the sort
// order (kept under "account_list_sort"), the accounts of the last rebuild and the counts, and the
// account highlighted for 800 ms after its push. The page rebuilds whenever the global account list
// or one of these values changes. The three system accounts behind the ledger are never shown or
// counted.
class DesktopAccountsState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHighlightMs = 800;

    explicit DesktopAccountsState(QObject *parent = nullptr);

    // Whether an account is one of the hidden system accounts (by "_id" or "_key").
    static bool isHiddenSystemAccount(const AccountModel &account);
    // The title of a filter; the "all" title for any other value.
    static QString filterTitle(const QString &filter);

    DesktopNavigatorController *navigator() const { return m_navigator; }
    Observable<QString> &filter() { return m_filter; }
    Observable<QString> &search() { return m_search; }
    Observable<QString> &highlightedId() { return m_highlightedId; }
    Observable<SortOption> &currentSort() { return m_currentSort; }
    // Sets the order and stores it.
    void updateSortOption(SortOption option);

    QString filteredTitle() const { return filterTitle(m_filter.value()); }
    const QList<std::shared_ptr<AccountModel>> &shown() const { return m_shown; }
    int activeCount() const { return m_activeCount; }
    int passiveCount() const { return m_passiveCount; }

Q_SIGNALS:
    // The shown list and the counts were worked out anew.
    void rebuilt();

private:
    void rebuild();
    void highlight(const QString &id);

    DesktopNavigatorController *m_navigator;
    Observable<QString> m_filter{QStringLiteral("active")};
    Observable<QString> m_search;
    Observable<QString> m_highlightedId;
    SortManager<std::shared_ptr<AccountModel>> m_sortManager{SortOption::nameAsc, accountListSortKey};
    Observable<SortOption> m_currentSort{SortOption::nameAsc};
    QList<std::shared_ptr<AccountModel>> m_shown;
    int m_activeCount = 0;
    int m_passiveCount = 0;
};
