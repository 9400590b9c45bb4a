/*
 * Sets up the expense rows on LedgerByDateListModel, adding only the screen-reader text: date,
 * category name and amount joined by commas, with the date and amount formatted as payment rows
 * format them.
 */
#include "projects/expenses_list_model.h"

#include "project_widgets/project_payment_list_item.h"
#include "projects/project_expenses_list_item.h"
#include "records/ledger_model.h"

ExpensesListModel::ExpensesListModel(RecordList<LedgerModel> &expenses, QObject *parent)
    : LedgerByDateListModel(
          expenses,
          [](const LedgerModel &entry) {
              return ProjectPaymentListItem::dateText(entry) + QStringLiteral(", ") +
                     ProjectExpensesListItem::category(entry).name + QStringLiteral(", ") +
                     ProjectPaymentListItem::amountText(entry);
          },
          parent)
{}
