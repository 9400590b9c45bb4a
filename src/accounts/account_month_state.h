#pragma once

#include "records/account_model.h"
#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QObject>

class MonthLoader;

// What the account page's summary and transactions pages hold while shown: the account's month
// and currency, and the loads that put that month's ledger records into the page's shared list.
// Only the reply to the latest load is taken.
class AccountMonthState : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        // Each load empties the list when it starts; the reply is sorted newest first; ledger pushes
        // touching the account inside the month load it again.
        Transactions,
        // The reply replaces the list in the service's order; a failed load empties the list.
        Summary,
    };

    // The filter of both pages.
    static const QString &monthQuery();

    AccountMonthState(Kind kind, RecordObservable<AccountModel> &account, RecordList<LedgerModel> &ledgers,
                      QObject *parent = nullptr);
    ~AccountMonthState() override;

    QString accountId() const;
    RecordList<LedgerModel> &ledgers() { return m_ledgers; }
    // The account's default currency at set-up ("TRY" without one), then the chosen one.
    Observable<QString> &currency() { return m_currency; }
    Observable<bool> &loading();
    MonthLoader &loader() { return *m_loader; }
    // The date the month selector starts at: the first record's date; none (today) for an empty list.
    std::optional<QDateTime> initialDate() const;

    // Shows the month of `date` and loads it.
    void setMonth(const QDateTime &date);
    void loadLedgers();

private:
    void takeReply();
    void onPush(const std::shared_ptr<LedgerModel> &record);

    Kind m_kind;
    RecordObservable<AccountModel> &m_account;
    RecordList<LedgerModel> &m_ledgers;
    Observable<QString> m_currency;
    MonthLoader *m_loader;
    bool m_reloadPending = false;
};
