/*
 * Builds one shared December 2024 data set by writing records through the fixture's service, then
 * turns month lists into text that tests can compare. The constructor writes the accounts,
 * employee, project, contractor and link, books nine ledger records on the 1st to the 9th, and
 * waits until the program's lists hold the written records. book writes one ledger record and
 * returns only after its push is heard, so a test can check what pages show right away.
 * monthBalances and freshDecember reduce a page's rows, and a load made straight from the service,
 * to sorted lines of id and both balances.
 */
#include "ledger_scenario.h"

#include "heard_changes.h"

#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "server/month_loader.h"
#include "utils/global_state.h"

#include <QJsonArray>
#include <QSet>

namespace {

// Scans the list's current value in order and stops at the first record whose id matches.
template<typename Record> bool listedIn(const RecordList<Record> &list, const QString &id)
{
    for (const auto &record : list.value())
        if (record->id.value_or(QString()) == id)
            return true;
    return false;
}

} // namespace

qint64 LedgerScenario::december(int day)
{
    // The moment is local time at noon of `day`; for example, december(5) is 5 December 2024 12:00
    // local.
    return QDateTime(QDate(2024, 12, day), QTime(12, 0)).toMSecsSinceEpoch();
}

QJsonObject LedgerScenario::book(const QJsonObject &record, qint64 dateMs)
{
    QJsonObject full = record;
    // A record that names its own currency keeps it, which the scenario's USD entry on the 9th
    // relies on.
    if (!full.contains("currency"))
        full.insert("currency", "TRY");
    // The program has heard the record's push when this returns.
    HeardChanges<LedgerModel> heard(ledgerChanges());
    // The single date goes as a one-element "date" array, the same form bulk uses for many dates
    // in one frame.
    const QJsonObject stored = fixture.write("ledger", full, {{"date", QJsonArray{double(dateMs)}}});
    const QString id = stored.value("_id").toString();
    // On timeout there is only a warning; the stored record is still returned, and the caller's
    // later checks fail instead.
    if (!waitUntil([&] { return heard.has(id); }))
        qWarning("the push of %s did not arrive", qPrintable(id));
    return stored;
}

QStringList LedgerScenario::monthBalances(const QList<std::shared_ptr<LedgerModel>> &entries)
{
    QStringList rows;
    for (const auto &entry : entries)
        rows.append(QStringLiteral("%1 %2 %3")
                        .arg(entry->id.toString())
                        .arg(entry->fromBalance.toDouble(), 0, 'f', 2)
                        .arg(entry->toBalance.toDouble(), 0, 'f', 2));
    // Sorting makes two lists compare equal whatever order a loader or page keeps its rows in, and
    // the two-decimal format makes balances that agree to the cent compare equal.
    rows.sort();
    return rows;
}

QStringList LedgerScenario::freshDecember(const QString &query, const QString &idVariable, const QString &id)
{
    // A standalone loader with no parent, destroyed when this returns.
    MonthLoader loader(query, idVariable, id);
    loader.setMonth(QDateTime(QDate(2024, 12, 15), QTime(0, 0)));
    // What the service gives, not the rows a page shows (which a month shown takes at once).
    if (!loader.isLoading().value())
        loader.load();
    if (!waitUntil([&] { return !loader.isLoading().value(); }))
        qWarning("the month did not load");
    return monthBalances(loader.records());
}

LedgerScenario::LedgerScenario(AccountsFixture &f) : fixture(f)
{
    const auto id = [](const QJsonObject &stored) { return stored.value("_id").toString(); };
    // Each write returns the stored record; only its "_id" is kept, and the constructor's ids are
    // used later as `_from`, `_to` and link values.
    a1 = id(f.write("accounts", {{"name", "a1 kasası"}, {"default_currency", "TRY"}}));
    b = id(f.write("accounts", {{"name", "b bankası"}, {"default_currency", "TRY"}}));
    e1 = id(f.write("employees", {{"name", "ayşe yılmaz"}}));
    p1 = id(f.write("projects", {{"name", "kule yapısı"}}));
    c1 = id(f.write("contractors", {{"name", "demir usta"}}));
    l1 = id(f.write("project_contractors", {{"project_id", p1}, {"contractor_id", c1}}));
    book({{"_from", "accounts/other_revenues"}, {"_to", a1}, {"value", 1000}}, december(1));
    book({{"_from", p1}, {"_to", a1}, {"value", 500}, {"tags", QJsonArray{"payment"}}}, december(2));
    book({{"_from", "accounts/other_revenues"}, {"_to", a1}, {"value", 20}}, december(3));
    book({{"_from", a1}, {"_to", e1}, {"value", 300}}, december(4));
    book({{"_from", a1}, {"_to", l1}, {"value", 200}, {"project_link_id", p1}, {"contractor_link_id", c1}},
         december(5));
    book({{"_from", a1}, {"_to", p1}, {"value", 150}, {"tags", QJsonArray{"expense", "yakit"}}}, december(6));
    book({{"_from", a1}, {"_to", "accounts/other_expenses"}, {"value", 50}}, december(7));
    book({{"_from", a1}, {"_to", b}, {"value", 100}}, december(8));
    book({{"_from", a1}, {"_to", e1}, {"value", 999}, {"currency", "USD"}}, december(9));
    // The wait covers five lists; the project link has no list check here.
    const bool ready = waitUntil([this] {
        return listedIn(accountsList(), a1) && listedIn(accountsList(), b) && listedIn(employeeList(), e1) &&
               listedIn(projectList(), p1) && listedIn(contractorList(), c1);
    });
    if (!ready)
        qWarning("the scenario's records did not reach the program");
    // Clearing the recorder means a test's request counts start after the scenario's own writes.
    f.recorder().clear();
}
