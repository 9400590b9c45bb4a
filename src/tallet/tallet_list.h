#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"

#include <QWidget>

#include <memory>

class AwaitingServiceNote;
class CurrencyFilterBox;
class CurrencyLedgerModel;
class CustomDateTimeLine;
class QCheckBox;
class QLabel;
class QListView;
class QMenu;
class QStackedLayout;
class QToolButton;
class SubmitingFormContent;
class TalletListState;
class TimesheetsDeleteDialog;

// The employee's movements of one month in one currency, newest first: timesheet entries and the
// payments to the employee, each with the employee's running balance. A tap opens the details, the
// row menu edits a record or starts the selection, whose records are archived together.
class TalletList : public QWidget
{
    Q_OBJECT
public:
    explicit TalletList(const EmployeeModel &employee, QWidget *parent = nullptr);
    ~TalletList() override;

    TalletListState &state() const { return *m_state; }
    CustomDateTimeLine *monthSelector() const { return m_month; }
    CurrencyFilterBox *currencyBox() const { return m_currency; }
    QWidget *monthRow() const { return m_monthRow; }
    QWidget *selectionRow() const { return m_selectionRow; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QLabel *selectionText() const { return m_count; }
    QToolButton *deleteButton() const { return m_delete; }
    QToolButton *closeButton() const { return m_close; }
    QListView *listView() const { return m_list; }
    CurrencyLedgerModel *model() const { return m_model; }
    QWidget *emptyState() const { return m_empty; }
    QLabel *emptyText() const { return m_emptyText; }
    // Shown instead of the rows and of the empty state while the month could not be loaded.
    AwaitingServiceNote *awaitingNote() const { return m_awaiting; }
    SubmitingFormContent *busy() const { return m_busy; }
    QString menuRecordId() const { return m_menuId; }

    // The row's menu at `globalPos`; null for a row without a record.
    QMenu *showContextMenu(int row, const QPoint &globalPos);
    // A tap: toggles the record in selection mode, else opens its details.
    void tap(int row);
    // Asks for confirmation, then archives the selected records.
    TimesheetsDeleteDialog *deleteSelectedItems();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSelection();
    void showBody();
    void retranslate();

    std::unique_ptr<TalletListState> m_state;
    QString m_menuId;
    QWidget *m_selectionRow;
    QCheckBox *m_selectAll;
    QLabel *m_count;
    QToolButton *m_delete;
    QToolButton *m_close;
    QWidget *m_monthRow;
    CustomDateTimeLine *m_month;
    CurrencyFilterBox *m_currency;
    CurrencyLedgerModel *m_model;
    SubmitingFormContent *m_busy;
    QStackedLayout *m_stack;
    QListView *m_list;
    QWidget *m_empty;
    QLabel *m_emptyIcon;
    QLabel *m_emptyText;
    AwaitingServiceNote *m_awaiting;
};
