#pragma once

#include "records/account_model.h"
#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QWidget>

#include <memory>

class AccountMonthState;
class AwaitingServiceNote;
class CurrencyFilterBox;
class CurrencyLedgerModel;
class CustomDateTimeLine;
class DeleteConfirmDialog;
class NoData;
class ProgressSpinner;
class QListView;
class QMenu;
class QStackedLayout;

// The "İşlemler" page of the account page: the account's ledger records of one month in one
// currency, newest first, each with its kind, counterpart, amount and the account's running balance.
// A tap opens the details; the row menu edits or deletes a record. Loading a month replaces the
// page's shared list, which the summary page reads too. Pushed records change only their rows: the
// list is neither emptied nor loaded again, and the rows in sight, the current row and the row whose
// menu is open stay where they are.
class AccountTransactionsWidget : public QWidget
{
    Q_OBJECT
public:
    AccountTransactionsWidget(RecordObservable<AccountModel> &account, RecordList<LedgerModel> &ledgers,
                              QWidget *parent = nullptr);
    ~AccountTransactionsWidget() override;

    AccountMonthState &state() const { return *m_state; }
    CustomDateTimeLine *monthSelector() const { return m_month; }
    CurrencyFilterBox *currencyBox() const { return m_currency; }
    QListView *listView() const { return m_list; }
    CurrencyLedgerModel *model() const { return m_model; }
    NoData *noData() const { return m_noData; }
    // Shown instead of the rows and of `NoData` while the month could not be loaded.
    AwaitingServiceNote *awaitingNote() const { return m_awaiting; }
    ProgressSpinner *spinner() const { return m_spinner; }
    // The row whose menu is open; -1 when none.
    int menuRow() const;

    // The row's menu at `globalPos`: "Düzenle" and "Sil" as the user's rights allow; null when the
    // row has no record or the user may do neither.
    QMenu *showContextMenu(int row, const QPoint &globalPos);
    // Opens the record's details.
    void tap(int row);
    // Opens the ledger editor on the record with the title and flags its kind asks for.
    void editLedger(const std::shared_ptr<LedgerModel> &record);
    // Asks before archiving the record; its row goes once the service pushes it archived.
    DeleteConfirmDialog *archiveTask(const std::shared_ptr<LedgerModel> &record);

private:
    void paintRow(QPainter &painter, const QRect &rect, const LedgerModel &record, bool highlighted) const;
    void showBody();
    // Keeps the rows in sight where they are when rows come or go above them.
    void keepScrollPosition();

    std::unique_ptr<AccountMonthState> m_state;
    CustomDateTimeLine *m_month;
    CurrencyFilterBox *m_currency;
    CurrencyLedgerModel *m_model;
    QStackedLayout *m_stack;
    ProgressSpinner *m_spinner;
    QListView *m_list;
    NoData *m_noData;
    AwaitingServiceNote *m_awaiting;
    QString m_menuId; // the record whose menu is open
    int m_scrollBefore = 0;
    QString m_topBefore; // the record at the top of the view before a reset of the list
    int m_topOffset = 0; // how far the view was scrolled past that record's top
};
