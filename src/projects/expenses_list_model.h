#pragma once

#include "projects/ledger_by_date_list_model.h"

// The rows of a project's expense list, newest first by "date", each read out with its category.
class ExpensesListModel : public LedgerByDateListModel
{
    Q_OBJECT
public:
    explicit ExpensesListModel(RecordList<LedgerModel> &expenses, QObject *parent = nullptr);
};
