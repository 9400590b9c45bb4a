/*
 * Loads the startup data. `fetchAllLists` starts one list request per whole collection plus a
 * filtered ledger request for a three-day window, and collects every answer in one shared
 * ListLoad. When all nine have answered, it either hands the failure texts to the error callback
 * or reads all answers and replaces the global lists and settings. The returned future finishes
 * when the ListLoad is destroyed, once every request callback holding it has been released.
 */
#include "server/collection_service.h"

#include "server/company_settings.h"
#include "server/push_dispatch.h"
#include "server/read_records.h"
#include "server/server.h"

#include "records/account_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/newest_first.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/record_format_error.h"
#include "records/shift_template_model.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QDebug>
#include <QHash>
#include <QPromise>
#include <QSet>

#include <algorithm>

namespace {

const QString kLedger = QStringLiteral("ledger");
const QString kSettings = QStringLiteral("settings");
const QString kLocalSync = QStringLiteral("local_sync");
const QString kCompanySettingsId = QStringLiteral("settings/company");

// The whole collections, in the order their loads start; the ledger window comes after them.
const QStringList &wholeCollections()
{
    // Eight names; with the ledger this makes the nine answers `answer` waits for.
    static const QStringList names{QStringLiteral("accounts"),
                                   QStringLiteral("employees"),
                                   QStringLiteral("projects"),
                                   QStringLiteral("contractors"),
                                   kSettings,
                                   kLocalSync,
                                   QStringLiteral("agenda"),
                                   QStringLiteral("project_contractors")};
    return names;
}

// The answers of one run of the nine loads, kept until the last one has come.
struct ListLoad
{
    ListLoad(CollectionService::ErrorCallback error, CollectionService::SuccessCallback success)
        : onError(std::move(error)), onSuccess(std::move(success))
    {
        promise.start();
    }
    ~ListLoad() { promise.finish(); }

    // Kept so the ledger list is stamped with the same window its query used.
    TimeWindow window;
    QHash<QString, QJsonArray> received;
    QStringList failures;
    // Tracked apart from `received`, because a failed load leaves no entry there.
    QSet<QString> answered;
    CollectionService::ErrorCallback onError;
    CollectionService::SuccessCallback onSuccess;
    QPromise<void> promise;
};

// Reads every answer first, so that a record that cannot be read never leaves half the lists
// assigned, then replaces the values in their fixed order.
void assignLists(const QHash<QString, QJsonArray> &received, TimeWindow window)
{
    auto accounts = newestFirst(readRecords<AccountModel>(received.value(QStringLiteral("accounts"))));
    auto employees = newestFirst(readRecords<EmployeeModel>(received.value(QStringLiteral("employees"))));
    auto projects = newestFirst(readRecords<ProjectModel>(received.value(QStringLiteral("projects"))));
    auto contractors =
        newestFirst(readRecords<ContractorModel>(received.value(QStringLiteral("contractors"))));
    // The links are not reordered newest first; they keep the order the service sent.
    auto links = readRecords<ProjectContractorsModel>(received.value(QStringLiteral("project_contractors")));
    auto agendas = newestFirst(readRecords<AgendaModel>(received.value(QStringLiteral("agenda"))));
    auto ledger = newestFirst(readRecords<LedgerModel>(received.value(kLedger)));

    QList<QJsonObject> settings;
    std::optional<QJsonObject> company;
    // Values that are not objects are skipped; the first record with the company id wins.
    for (const QJsonValue &value : received.value(kSettings)) {
        if (!value.isObject())
            continue;
        settings.append(value.toObject());
        if (!company && value.toObject().value(QLatin1String("_id")) == QJsonValue(kCompanySettingsId))
            company = value.toObject();
    }

    QJsonArray ownTemplates;
    for (const QJsonValue &value : received.value(kLocalSync)) {
        // Only the shift templates that PushDispatch counts as this program's own are read.
        if (value.isObject() && PushDispatch::isOwnShiftTemplate(value.toObject()))
            ownTemplates.append(value);
    }
    const auto templates = readRecords<ShiftTemplateModel>(ownTemplates);

    accountsList().replaceAll(std::move(accounts));
    employeeList().replaceAll(std::move(employees));
    projectList().replaceAll(std::move(projects));
    contractorList().replaceAll(std::move(contractors));
    projectContractorsList().replaceAll(std::move(links));
    agendaList().replaceAll(std::move(agendas));
    // The window is set before the ledger list is replaced, so both describe the same days.
    setLastThreeDaysWindow(window);
    lastThreeDaysTalletList().replaceAll(std::move(ledger));
    settingData().replaceAll(std::move(settings));
    // Without a company record the company settings are left as they were.
    if (company)
        CompanySettings::load(*company);
    for (const auto &shiftTemplate : templates)
        shiftTemplateItem().set(shiftTemplate);
}

void finish(ListLoad &load)
{
    // Any failure leaves every list untouched, and the error callback gets all failure texts in
    // the order they arrived.
    if (!load.failures.isEmpty()) {
        if (load.onError)
            load.onError(load.failures);
        return;
    }
    assignLists(load.received, load.window);
    if (load.onSuccess)
        load.onSuccess();
}

// Records one load's answer; the last answer of the nine finishes the run.
void answer(const std::shared_ptr<ListLoad> &load, const QString &name,
            const std::optional<QJsonArray> &records, const QString &failure)
{
    // A second answer for the same name is ignored, so no load is counted twice.
    if (load->answered.contains(name))
        return;
    load->answered.insert(name);
    if (records) {
        load->received.insert(name, *records);
    } else {
        load->failures.append(failure);
        qWarning().noquote() << "Hata oluştu:" << name << "koleksiyonu çekilemedi.";
    }
    // Eight whole collections plus the ledger: the ninth distinct answer finishes the run.
    if (load->answered.size() == wholeCollections().size() + 1)
        finish(*load);
}

} // namespace

CollectionService::DayWindow CollectionService::ledgerWindow(const QDate &today, const QTimeZone &zone)
{
    // For 10 March, the window runs from the start of 8 March to the start of 11 March in `zone`,
    // so three whole days, with the end excluded.
    return {today.addDays(-2).startOfDay(zone).toMSecsSinceEpoch(),
            today.addDays(1).startOfDay(zone).toMSecsSinceEpoch()};
}

QFuture<void> CollectionService::fetchAllLists(QObject *context, ErrorCallback onError,
                                               SuccessCallback onSuccess) const
{
    auto load = std::make_shared<ListLoad>(std::move(onError), std::move(onSuccess));
    const DayWindow window = ledgerWindow(Clock::today());
    load->window = window;
    QFuture<void> completion = load->promise.future();

    for (const QString &name : wholeCollections()) {
        const QString failure = name + QStringLiteral(" verisi çekilemedi.");
        server().getList.run(
            context, [load, name, failure] { answer(load, name, std::nullopt, failure); },
            [load, name](const QJsonArray &records) { answer(load, name, records, {}); },
            QJsonObject{{QStringLiteral("collection"), name}});
    }
    const QJsonObject ledgerQuery{
        {QStringLiteral("collection"), kLedger},
        {QStringLiteral("query"),
         QStringLiteral("(r.date >= @startdate) AND (r.date < @enddate) AND (r.archived != true)")},
        {QStringLiteral("vars"),
         QJsonObject{{QStringLiteral("startdate"), window.start}, {QStringLiteral("enddate"), window.end}}}};
    server().filterData.run(
        context, [load] { answer(load, kLedger, std::nullopt, QStringLiteral("Ledger verisi çekilemedi.")); },
        [load](const QJsonArray &records) { answer(load, kLedger, records, {}); }, ledgerQuery);
    return completion;
}
