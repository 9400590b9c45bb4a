/*
 * Builds ledger records the way the program reads them, from JSON through LedgerModel::fromJson,
 * and compares sums with a tolerance.
 */
#include "summary_fixture.h"

#include <QJsonArray>

#include <cmath>

std::shared_ptr<LedgerModel> ledgerRecord(const QJsonObject &json)
{
    return std::make_shared<LedgerModel>(LedgerModel::fromJson(json));
}

std::shared_ptr<LedgerModel> timesheet(const QString &id, const QString &employee, const QJsonObject &extra)
{
    // Base members of a timesheet entry; each key in extra then overwrites or adds, such as
    // another "currency".
    QJsonObject json{{"_id", id},
                     {"_from", employee},
                     {"_to", "accounts/claims"},
                     {"tags", QJsonArray{"tallet"}},
                     {"currency", "TRY"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return ledgerRecord(json);
}

QList<std::shared_ptr<LedgerModel>> ledgerRecords(const QList<QJsonObject> &records)
{
    QList<std::shared_ptr<LedgerModel>> list;
    for (const QJsonObject &record : records)
        list.append(ledgerRecord(record));
    return list;
}

bool nearlyEqual(double a, double b)
{
    // Tolerance is 1e-9 of the larger magnitude but never below 1e-9 absolute: 1000 and
    // 1000.0000005 differ by 5e-7 ≤ 1e-6, so they count as equal.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}
