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
    double incomes = 0;
    double expenses = 0;
    double projectIncomes = 0;
    double otherIncomes = 0;
    double personnelExpenses = 0;
    double contractorExpenses = 0;
    double projectExpenses = 0;
    double otherExpenses = 0;

    double total() const { return incomes - expenses; }

    static AccountSummarySums of(const QList<std::shared_ptr<LedgerModel>> &records, const QString &accountId,
                                 const QString &currency);
};
