#pragma once

#include "accounts_fixture.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct LedgerModel;

// The records of one account's December 2024 written through the service, as another user would:
// account A1 ("TRY"), B, employee E1, project P1, contractor C1 and the link L1 of P1 and C1, and
// nine ledger records of A1 on the 1st to the 9th; the program's lists hold them when it returns.
struct LedgerScenario
{
    explicit LedgerScenario(AccountsFixture &fixture);

    // Local noon of a day of December 2024.
    static qint64 december(int day);
    // Writes one ledger record on `dateMs`; the stored record.
    QJsonObject book(const QJsonObject &record, qint64 dateMs);

    // Each entry of a month list with both its running balances, ordered by "_id".
    static QStringList monthBalances(const QList<std::shared_ptr<LedgerModel>> &entries);
    // December as a fresh load of a page's filter (`query`, the record's id in `idVariable`)
    // answers it.
    static QStringList freshDecember(const QString &query, const QString &idVariable, const QString &id);

    AccountsFixture &fixture;
    QString a1, b, e1, p1, c1, l1;
};
