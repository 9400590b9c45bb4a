#include "read_cache_test.h"

#include "ledger/ledger_read_cache.h"
#include "ledger_fixture.h"
#include "service.h"

#include <memory>
#include <QDateTime>
#include <QJsonArray>
#include <QTest>
#include <vector>

namespace {

constexpr qint64 Bound = 1024 * 1024;
constexpr qint64 Share = Bound / LedgerReadCache::CompanyShare;
// 2000-01 to 2039-12: forty years of month totals in one century's record per endpoint.
constexpr int Months = 480;
constexpr int ReadMonth = 250;

qint64 monthStart(int month)
{
    return QDateTime(QDate(2000, 1, 1).addMonths(month), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

// An entry to the claims account on the first of every month for each employee, stored without
// balance records, and then one bulk write naming them all, which builds their records. Answers
// the write's error, if any.
QString giveHistory(LedgerFixture &fixture, const QStringList &employees)
{
    QList<QJsonObject> entries;
    for (const QString &employee : employees) {
        fixture.seed({{"_id", employee}, {"name", employee.section(u'/', 1)}});
        for (int month = 0; month < Months; ++month) {
            entries.append({{"_id", QStringLiteral("ledger/%1-%2").arg(employee.section(u'/', 1)).arg(month)},
                            {"_from", employee},
                            {"_to", "accounts/claims"},
                            {"value", 100},
                            {"currency", "TRY"},
                            {"date", monthStart(month)},
                            {"created_at", monthStart(month)}});
        }
    }
    fixture.seed(entries);
    QJsonArray items;
    for (const QString &employee : employees)
        items.append(QJsonObject{{"_from", employee}, {"hourly_wage", 10}, {"value", 80}});
    const auto built = fixture.write(
        "ledger", {{"_to", "accounts/claims"}, {"currency", "TRY"}, {"tags", QJsonArray{"payment"}}},
        {{"date", QJsonArray{monthStart(Months - 1) + 14 * LedgerFixture::Day}}, {"_employees", items}});
    return built.object().value("error").toString();
}

// The company's ledger entries of one month (of one employee, when given).
qsizetype readMonth(LedgerFixture &fixture, const QString &employee = {})
{
    QString query = QStringLiteral("(r.date >= @from) AND (r.date < @to)");
    QJsonObject vars{{"from", monthStart(ReadMonth)}, {"to", monthStart(ReadMonth + 1)}};
    if (!employee.isEmpty()) {
        query += QStringLiteral(" AND (r._from == @employee)");
        vars.insert("employee", employee);
    }
    const auto reply =
        fixture.client.run("collection.filter", {{"collection", "ledger"}, {"query", query}, {"vars", vars}});
    return reply.object().value("result").toArray().size();
}

} // namespace

void ReadCacheTest::keepsWithinItsBytes()
{
    TestService service([](Config &config) { config.ledgerReadCacheBytes = Bound; });
    const LedgerReadCache &cache = service.service().ledgerReadCache();
    const QStringList crew{"employees/ali", "employees/ayse", "employees/veli"};
    // Each about a fifth of the bound: together more than it.
    std::vector<std::unique_ptr<LedgerFixture>> companies;
    for (int i = 0; i < 8; ++i) {
        companies.push_back(std::make_unique<LedgerFixture>(service));
        const QString error = giveHistory(*companies.back(), crew);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    for (int round = 0; round < 2; ++round) {
        for (const auto &company : companies) {
            QCOMPARE(readMonth(*company), crew.size());
            const qint64 kept = cache.bytesOf(company->company.domain);
            // At least the month totals of its three employees and the claims account: a month
            // and its sums in each currency.
            QVERIFY2(kept >= 4 * Months * qint64(sizeof(qint64) * 6), qPrintable(QString::number(kept)));
            QVERIFY2(kept <= Share, qPrintable(QString::number(kept)));
            QVERIFY2(cache.bytes() <= Bound * 11 / 10, qPrintable(QString::number(cache.bytes())));
        }
    }

    const QString other = companies.back()->company.domain;
    const qint64 otherKept = cache.bytesOf(other);
    LedgerFixture large(service);
    QStringList staff;
    for (int i = 0; i < 24; ++i)
        staff << QStringLiteral("employees/s%1").arg(i);
    const QString error = giveHistory(large, staff);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const QString &employee : std::as_const(staff)) {
        QCOMPARE(readMonth(large, employee), 1);
        QVERIFY2(cache.bytesOf(large.company.domain) <= Share,
                 qPrintable(QString::number(cache.bytesOf(large.company.domain))));
        QVERIFY2(cache.bytes() <= Bound * 11 / 10, qPrintable(QString::number(cache.bytes())));
    }
    QCOMPARE(cache.bytesOf(other), otherKept);
}
