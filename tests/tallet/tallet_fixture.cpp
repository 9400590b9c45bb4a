/*
 * Builds the timesheet fixture on the form fixture. It seeds a project and three employees into
 * the service, opens the entry and edit forms and waits until they are shown or loaded, and reads
 * and writes an employee's timesheet entries straight through the service as another client would.
 * storeEntry waits for the employee push that follows its write; takeDays waits for none. heldDays
 * groups the ledger's live entries tagged tallet by their local day.
 */
#include "tallet_fixture.h"

#include "heard_changes.h"

#include "test_client.h"

#include "server/month_loader.h"
#include "shell/mdi/resizable_window.h"
#include "tallet/tallet_add.h"
#include "tallet/tallet_edit.h"
#include "utils/global_state.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>

namespace {

// Every currency starts at 0 and the given ones overwrite it: rates({{"USD", 20}}) gives USD 20
// and the other four 0.
QJsonObject rates(const QJsonObject &amounts)
{
    QJsonObject all{{"TRY", 0}, {"AZN", 0}, {"PLN", 0}, {"USD", 0}, {"EUR", 0}};
    for (auto it = amounts.begin(); it != amounts.end(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

// False for a null form, or for one not visible within 5 seconds.
bool settled(TalletFormView *form)
{
    return form && QTest::qWaitFor([form] { return form->isVisible(); }, 5000);
}

} // namespace

// Local midnight, which heldDays turns back into the same local day.
double midnightMs(int year, int month, int day)
{
    return double(QDate(year, month, day).startOfDay().toMSecsSinceEpoch());
}

TalletFixture::TalletFixture(QSize layerSize)
    : FormFixture(
          [](TestService &service, const QString &domain) {
              const auto seed = [&](const QString &id, const QJsonObject &record) {
                  seedRecord(service, domain, id, record);
              };
              seed("projects/P1", {{"name", "merkez bina"}});
              seed("employees/7", {{"name", "ali veli"},
                                   {"default_currency", "USD"},
                                   {"hourly_rates", rates({{"USD", 20}})}});
              seed("employees/8", {{"name", "ali veli"},
                                   {"default_currency", "TRY"},
                                   {"hourly_rates", rates({{"TRY", 50}})}});
              // employees/9's only nonzero rate is TRY, although his default currency is USD.
              seed("employees/9", {{"name", "can yılmaz"},
                                   {"default_currency", "USD"},
                                   {"hourly_rates", rates({{"TRY", 40}})}});
          },
          layerSize)
{}

TalletAdd *TalletFixture::openAdd(const QString &employeeId)
{
    std::shared_ptr<const EmployeeModel> employee;
    // The last match in the program's list is used; an id not in the list leaves it null.
    for (const std::shared_ptr<EmployeeModel> &candidate : employeeList().value())
        if (candidate->id == employeeId)
            employee = candidate;
    TalletAdd::open(employee);
    ResizableWindow *window = lastWindow();
    // Null unless the last window's page is an entry form.
    auto *form = window ? qobject_cast<TalletAdd *>(window->page()) : nullptr;
    if (!form)
        return nullptr;
    // The form chooses its month as it opens, and again when its month line reports the month
    // after its first frame; a choice of the month whose load runs waits for that load. Paint the
    // line now and let its report through, then wait for the month it chose.
    if (!settled(form))
        return nullptr;
    form->grab();
    // A few event passes carry the month line's report and any month choice it causes.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Loaded means the loader holds a month and no load runs; otherwise null after 5 seconds.
    const bool loaded = QTest::qWaitFor([&] {
        const MonthLoader &loader = form->addState().loader();
        return loader.holdsMonth() && !form->addState().isLoading();
    }, 5000);
    return loaded ? form : nullptr;
}

TalletEdit *TalletFixture::openEdit(const LedgerModel &entry)
{
    // If the window count does not grow, open showed nothing new.
    const qsizetype before = mdiController().windows().size();
    TalletEdit::open(entry);
    if (mdiController().windows().size() == before)
        return nullptr;
    auto *form = qobject_cast<TalletEdit *>(lastWindow()->page());
    return settled(form) ? form : nullptr;
}

LedgerModel TalletFixture::storeEntry(const QString &employeeId, const QJsonObject &changes)
{
    QJsonObject record{{"_from", employeeId},
                       {"_to", "accounts/claims"},
                       {"project_link_id", "projects/P1"},
                       {"value", 400},
                       {"currency", "TRY"},
                       {"start_time", "08:00"},
                       {"end_time", "17:00"},
                       {"break_time", "01:00"},
                       {"is_overtime", false},
                       {"wage_multiplier", 1.0},
                       {"description", "kalıp"},
                       {"tags", QJsonArray{"tallet"}},
                       {"date", midnightMs(2025, 3, 5)}};
    // A null value removes a default member and any other value replaces or adds one, so a null
    // break_time sends no break at all.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isNull())
            record.remove(it.key());
        else
            record.insert(it.key(), it.value());
    }
    // The service pushes the employees of the entry after it; the forms reload on that push, so
    // it must have arrived before a form opens.
    QStringList employees;
    // Only ends that are employee ids are awaited; accounts/claims is skipped.
    for (const char *end : {"_from", "_to"})
        if (record.value(QLatin1String(end)).toString().startsWith(QStringLiteral("employees/")))
            employees.append(record.value(QLatin1String(end)).toString());
    // Listening starts before the write, so a push that arrives during run is still heard.
    HeardChanges<EmployeeModel> pushed(employeeChanges());
    TestClient client(m_service->url(), m_service->token());
    const QJsonObject stored =
        client
            .run("record.new",
                 {{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{record.value("date")}}})
            .object();
    // Without an _id the reply is logged and no push is awaited; the model is built from the reply
    // either way.
    if (stored.value("_id").toString().isEmpty())
        qWarning() << "not stored:" << stored;
    else if (!QTest::qWaitFor(
                 [&] {
                     return std::ranges::all_of(employees, [&](const QString &id) { return pushed.has(id); });
                 },
                 5000))
        qWarning() << "no push of" << employees;
    return LedgerModel::fromJson(stored);
}

QJsonObject TalletFixture::takeDays(const QString &employeeId, const QList<QDate> &days)
{
    // Each day goes out as its local midnight, and as a window from that midnight to the next.
    QJsonArray dates;
    QJsonArray windows;
    for (const QDate &day : days) {
        dates.append(double(day.startOfDay().toMSecsSinceEpoch()));
        windows.append(QJsonArray{double(day.startOfDay().toMSecsSinceEpoch()),
                                  double(day.addDays(1).startOfDay().toMSecsSinceEpoch())});
    }
    const QJsonObject record{{"_to", "accounts/claims"},
                             {"project_link_id", "projects/P1"},
                             {"currency", "USD"},
                             {"start_time", "08:00"},
                             {"end_time", "17:00"},
                             {"break_time", "01:00"},
                             {"is_overtime", false},
                             {"wage_multiplier", 1.0},
                             {"description", "başka pencere"},
                             {"tags", QJsonArray{"tallet"}}};
    TestClient client(m_service->url(), m_service->token());
    // One employee row at 20 an hour and 160 a day; the service's reply is returned as it came.
    return client
        .run("record.new",
             {{"collection", "ledger"},
              {"record", record},
              {"date", dates},
              {"days", windows},
              {"_employees",
               QJsonArray{QJsonObject{{"_from", employeeId}, {"hourly_wage", 20}, {"value", 160}}}}})
        .object();
}

QMultiMap<QDate, QJsonObject> TalletFixture::heldDays(const QString &employeeId)
{
    QMultiMap<QDate, QJsonObject> held;
    for (const QJsonValue &value : ledger()) {
        const QJsonObject record = value.toObject();
        // Skips other employees, archived records, and records without the tallet tag.
        if (record.value("_from").toString() != employeeId || record.value("archived").toBool() ||
            !record.value("tags").toArray().contains(QJsonValue(QStringLiteral("tallet"))))
            continue;
        // date holds local-midnight milliseconds, read back as a local day.
        const QDate day =
            QDateTime::fromMSecsSinceEpoch(qint64(record.value("date").toDouble()), Qt::LocalTime).date();
        held.insert(day, record);
    }
    return held;
}
