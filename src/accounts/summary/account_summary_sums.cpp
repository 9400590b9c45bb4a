/*
 * Sums one account's ledger records for one currency. A record counts as income when the account
 * is its `to` and as an expense when the account is its `from`. Each side is then split by the
 * collection of the record's other end.
 */
#include "accounts/summary/account_summary_sums.h"

#include "accounts/currency_filter_box.h"

namespace {

// The collection is the id text before the first '/', so "projects/p1" gives "projects". A
// non-string id gives an empty text and lands in the "other" buckets.
QString collectionOf(const QJsonValue &id)
{
    return id.toString().section(u'/', 0, 0);
}

} // namespace

AccountSummarySums AccountSummarySums::of(const QList<std::shared_ptr<LedgerModel>> &records,
                                          const QString &accountId, const QString &currency)
{
    AccountSummarySums sums;
    for (const std::shared_ptr<LedgerModel> &record : records) {
        if (record->archived == true || ledgerCurrency(*record) != currency)
            continue;
        const Money value = ledgerValue(*record);
        if (record->to.isString() && record->to.toString() == accountId) {
            sums.incomes += value;
            if (collectionOf(record->from) == QLatin1String("projects"))
                sums.projectIncomes += value;
            else
                sums.otherIncomes += value;
        }
        if (record->from.isString() && record->from.toString() == accountId) {
            sums.expenses += value;
            const QString kind = collectionOf(record->to);
            if (kind == QLatin1String("employees"))
                sums.personnelExpenses += value;
            else if (kind == QLatin1String("project_contractors"))
                sums.contractorExpenses += value;
            else if (kind == QLatin1String("projects"))
                sums.projectExpenses += value;
            else
                sums.otherExpenses += value;
        }
    }
    return sums;
}
