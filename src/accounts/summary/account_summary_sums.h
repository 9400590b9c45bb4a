#pragma once

#include "records/ledger_model.h"

#include <QList>
#include <QString>

#include <memory>

// The month's figures of one account in one currency, summed from its ledger records: the records
// in that currency (and, for "TRY", those without a currency), archived ones skipped. A record from
// the account to itself counts both ways.
struct AccountSummarySums
{
    Money incomes;
    Money expenses;
    Money projectIncomes;
    Money otherIncomes;
    Money personnelExpenses;
    Money contractorExpenses;
    Money projectExpenses;
    Money otherExpenses;

    Money total() const { return incomes - expenses; }

    static AccountSummarySums of(const QList<std::shared_ptr<LedgerModel>> &records, const QString &accountId,
                                 const QString &currency);
};
