#pragma once

#include "records/account_model.h"
#include "records/ledger_model.h"
#include "server/ledger_rows.h"
#include "utils/global_state.h"

#include <QObject>

class MonthLoader;

// What the account page's summary and transactions pages hold while shown: the account's month
// and currency, and the page's shared list of that month's ledger records, newest first. The month's
// rows are the session's LedgerEngine's (through a MonthLoader): the list mirrors them, row by row
// as a push changes them, and does no ledger arithmetic of its own. A load keeps the rows shown
// until its reply replaces them; pushes during a load never load again.
class AccountMonthState : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        // A failed load keeps the rows shown.
        Transactions,
        // A failed load empties the list (no previous month's sums under the new title).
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
    // Shows the month the page's month selector starts at, at once, while the page it replaces still
    // shows that month: its rows are taken from there, not loaded again.
    void showInitialMonth();
    void loadLedgers();

private:
    // The list anew from the month's rows.
    void showAll();
    // The list follows one change of the month's rows.
    void follow(const LedgerRowsChange &change);

    Kind m_kind;
    RecordObservable<AccountModel> &m_account;
    RecordList<LedgerModel> &m_ledgers;
    Observable<QString> m_currency;
    MonthLoader *m_loader;
    bool m_mirrors = false; // whether the list holds the month's rows
};
