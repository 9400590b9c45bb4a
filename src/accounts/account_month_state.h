#pragma once

#include "records/account_model.h"
#include "records/ledger_model.h"
#include "server/record_id_index.h"
#include "utils/global_state.h"

#include <QObject>

#include <initializer_list>
#include <utility>

class MonthLoader;

// What the account page's summary and transactions pages hold while shown: the account's month
// and currency, and the loads that put that month's ledger records into the page's shared list.
// Only the reply to the latest load is taken.
//
// The list follows the pushed ledger records without loading again: a pushed record of the account
// dated in the month joins the list (or replaces its copy), one archived or moved out of the month
// leaves it, and the account's running balance after every later record of the same currency moves
// by what the record adds or takes away, so the list stays right from the pushed record alone; a
// record of the account dated before the month moves the balances of every row the same way.
// Pushes that arrive while a month loads wait for its reply; the month loads again after a
// reconnection of the push channel.
class AccountMonthState : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        // Each load empties the list when it starts; the list is kept newest first.
        Transactions,
        // The reply replaces the list in the service's order, pushed records join at its end; a
        // failed load empties the list.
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

    // Applies pushed ledger records to the list (what a push does once no load is under way).
    void applyPushed(const QList<std::shared_ptr<LedgerModel>> &changed);

private:
    void takeReply();
    void apply(const std::shared_ptr<LedgerModel> &record);
    // Whether the record leaves or reaches the account.
    bool touches(const LedgerModel &record) const;
    // Whether the record is dated in the shown month.
    bool inMonth(const LedgerModel &record) const;
    // Whether the record is one of the month's live records of the account.
    bool belongs(const LedgerModel &record) const;
    // Moves the running balances of the rows after each entry (in its currency) by what it adds to
    // their endpoints times its sign, in one change of the list.
    void shiftLaterBalances(std::initializer_list<std::pair<const LedgerModel *, int>> entries);
    qsizetype insertionRow(const LedgerModel &record) const;

    Kind m_kind;
    RecordObservable<AccountModel> &m_account;
    RecordList<LedgerModel> &m_ledgers;
    RecordIdIndex<LedgerModel> m_rows;
    Observable<QString> m_currency;
    MonthLoader *m_loader;
    QList<QList<std::shared_ptr<LedgerModel>>> m_held; // pushes that came during a load
};
