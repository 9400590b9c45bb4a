#include "server/push_dispatch.h"

#include "server/collection_service.h"
#include "server/company_settings.h"
#include "server/pushed_records.h"
#include "server/record_id_index.h"

#include "records/account_model.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/file_system_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/record_format_error.h"
#include "records/shift_template_model.h"
#include "records/tasks_model.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QDebug>
#include <QHash>
#include <QJsonDocument>

#include <algorithm>
#include <utility>

namespace PushDispatch {
namespace {

// What one collection does with its pushed records: `take` reads one and keeps it for the frame
// (throwing RecordFormatError when it cannot be read); `flush` hands the frame's records on.
class Route
{
public:
    virtual ~Route() = default;
    virtual void take(const QJsonObject &json) = 0;
    virtual void flush() = 0;
};

// The list index of each record type; every record type has at most one global list.
template<typename Record> RecordIdIndex<Record> &indexOf(RecordList<Record> &list)
{
    static RecordIdIndex<Record> index(list);
    return index;
}

// A collection's records: gathered per frame, put into the collection's global list (where it has
// one) and then told through its change signal, at once or after the collection's quiet time.
template<typename Record> class Changes : public Route
{
public:
    using Records = QList<std::shared_ptr<Record>>;

    explicit Changes(RecordChanges<Record> &(*changes)(), RecordList<Record> &(*list)() = nullptr,
                     QString tag = {}, std::chrono::milliseconds delay = {})
        : m_changes(changes), m_list(list), m_tag(std::move(tag)), m_delay(delay)
    {}

    void take(const QJsonObject &json) override
    {
        m_frame.append(std::make_shared<Record>(Record::fromJson(json)));
    }

    void flush() override
    {
        if (m_frame.isEmpty())
            return;
        const Records frame = std::exchange(m_frame, {});
        keep(frame);
        if (m_tag.isEmpty()) {
            m_changes().announce(frame);
            return;
        }
        // A burst whose notice was cancelled (by signing out) is gone.
        if (!appDebouncer().isPending(m_tag))
            m_burst.clear();
        m_burst.append(frame);
        appDebouncer().debounce(
            m_tag, m_delay, [this] { m_changes().announce(std::exchange(m_burst, {})); }, nullptr,
            kNoticeMaxWait);
    }

protected:
    // Puts the frame's records into the global list: each replaces its copy or joins the list.
    virtual void keep(const Records &frame)
    {
        if (m_list)
            indexOf(m_list()).upsertAll(frame);
    }

private:
    RecordChanges<Record> &(*m_changes)();
    RecordList<Record> &(*m_list)();
    QString m_tag;
    std::chrono::milliseconds m_delay;
    Records m_frame;
    Records m_burst;
};

// Ledger records are many and mostly of other days: the recent-entries list keeps only the live
// ones dated inside the window it was loaded for, or inside today's, once a session outlasts its
// day.
class LedgerChanges : public Changes<LedgerModel>
{
public:
    LedgerChanges() : Changes<LedgerModel>(ledgerChanges) {}

private:
    static bool isRecent(const LedgerModel &record)
    {
        const TimeWindow today = CollectionService::ledgerWindow(Clock::today());
        return isLiveBetween(record, lastThreeDaysWindow().start, lastThreeDaysWindow().end) ||
               isLiveBetween(record, today.start, today.end);
    }

    void keep(const Records &frame) override
    {
        RecordList<LedgerModel> &list = lastThreeDaysTalletList();
        RecordIdIndex<LedgerModel> &rows = indexOf(list);
        if (frame.size() == 1) {
            // One record, one change of one row.
            const std::shared_ptr<LedgerModel> &record = frame.first();
            if (isRecent(*record))
                rows.upsert(record);
            else if (const qsizetype row = rows.rowOf(recordId(*record)); row >= 0)
                list.removeAt(row);
            return;
        }
        // Many records (a bulk write): the list changes once, whole.
        applyPushedRecords(list, frame, isRecent);
    }
};

// The "login" document of a sub-user: handed whole to the screens of that employee (a screen showing
// the employee's access takes it as it is, with no lookup). The signed-in user's own document, a manager's
// too (which names no employee), replaces the one kept, so that its next save names the stored "_rev".
class LoginRoute : public Route
{
public:
    void take(const QJsonObject &json) override
    {
        const QJsonValue userId = json.value(QLatin1String("user_id"));
        const bool ofEmployee = !userId.isUndefined() && !userId.isNull();
        if (ofEmployee) {
            m_logins.append(std::make_shared<QJsonObject>(json));
            if (const qsizetype row = indexOf(employeeList()).rowOf(userId.toString()); row >= 0)
                m_employees.append(employeeList().at(row));
        }
        const bool own = !currentUserId().isEmpty() && json.value(QLatin1String("_id")) == currentUserId();
        if (own || (ofEmployee && currentUserData().value(QStringLiteral("user_id")) == userId))
            currentUserData().replaceAll(json);
    }

    void flush() override
    {
        loginChanges().announce(std::exchange(m_logins, {}));
        employeeChanges().announce(std::exchange(m_employees, {}));
    }

private:
    QList<std::shared_ptr<QJsonObject>> m_logins;
    QList<std::shared_ptr<EmployeeModel>> m_employees;
};

// The signed-in user's shift templates: the document itself is the state.
class LocalSyncRoute : public Route
{
public:
    void take(const QJsonObject &json) override
    {
        if (isOwnShiftTemplate(json))
            shiftTemplateItem().set(std::make_shared<ShiftTemplateModel>(ShiftTemplateModel::fromJson(json)));
    }
    void flush() override {}
};

// The company's settings documents: each replaces its copy in the settings list; the company's own
// profile also reaches `companyData`, and so every page that shows it.
class SettingsRoute : public Route
{
public:
    void take(const QJsonObject &json) override { m_frame.append(json); }

    void flush() override
    {
        QList<QJsonObject> list = settingData().value();
        for (const QJsonObject &record : std::exchange(m_frame, {})) {
            const QJsonValue id = record.value(QLatin1String("_id"));
            const auto same = [&id](const QJsonObject &held) {
                return held.value(QLatin1String("_id")) == id;
            };
            if (const auto it = std::find_if(list.begin(), list.end(), same); it != list.end())
                *it = record;
            else
                list.append(record);
            if (id == QJsonValue(CompanySettings::kId))
                CompanySettings::takeStored(record);
        }
        settingData().replaceAll(std::move(list));
    }

private:
    QList<QJsonObject> m_frame;
};

const QHash<QString, Route *> &routes()
{
    static LoginRoute login;
    static Changes<FileSystemModel> fileSystem(fileSystemChanges);
    static Changes<EmployeeModel> employees(employeeChanges, employeeList, kEmployeeDebounceTag,
                                            kEmployeeDebounce);
    static LedgerChanges ledger;
    static LocalSyncRoute localSync;
    static Changes<ProjectModel> projects(projectChanges, projectList, kProjectDebounceTag, kProjectDebounce);
    static Changes<TasksModel> tasks(taskChanges);
    static Changes<ContractorModel> contractors(contractorChanges, contractorList, kContractorDebounceTag,
                                                kContractorDebounce);
    static Changes<ProposalModel> proposals(proposalChanges);
    static Changes<ProjectContractorsModel> links(projectContractorChanges, projectContractorsList);
    static Changes<AgendaModel> agendas(agendaChanges, agendaList);
    static Changes<AgendaItemModel> agendaItems(agendaItemChanges);
    static Changes<AccountModel> accounts(accountChanges, accountsList);
    static SettingsRoute settings;
    static const QHash<QString, Route *> table{
        {QStringLiteral("login"), &login},          {QStringLiteral("filesystem"), &fileSystem},
        {QStringLiteral("employees"), &employees},  {QStringLiteral("ledger"), &ledger},
        {QStringLiteral("local_sync"), &localSync}, {QStringLiteral("projects"), &projects},
        {QStringLiteral("task"), &tasks},           {QStringLiteral("contractors"), &contractors},
        {QStringLiteral("proposals"), &proposals},  {QStringLiteral("project_contractors"), &links},
        {QStringLiteral("agenda"), &agendas},       {QStringLiteral("agenda_items"), &agendaItems},
        {QStringLiteral("accounts"), &accounts},    {QStringLiteral("settings"), &settings},
    };
    return table;
}

// Routes one record into its collection's gathering; the route is added to `touched` the first time.
void take(const QJsonValue &value, QList<Route *> &touched)
{
    if (!value.isObject())
        return;
    const QJsonObject record = value.toObject();
    const QJsonValue id = record.value(QLatin1String("_id"));
    if (!id.isString())
        return;
    const QString collection = id.toString().section(QLatin1Char('/'), 0, 0);
    Route *route = routes().value(collection);
    if (!route)
        return;
    try {
        route->take(record);
    } catch (const RecordFormatError &error) {
        qWarning().noquote() << "Okunamayan kayıt atlandı:" << id.toString() << error.message();
        return;
    }
    if (!touched.contains(route))
        touched.append(route);
}

void flush(const QList<Route *> &touched)
{
    for (Route *route : touched)
        route->flush();
}

} // namespace

void handleFrame(const QString &text)
{
    if (text == QLatin1String("pong"))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray() || document.array().size() != 2)
        return;
    messageHandle(document.array());
}

void messageHandle(const QJsonArray &message)
{
    if (message.size() != 2)
        return;
    const QJsonValue payload = message.at(1);
    QList<Route *> touched;
    if (payload.isArray()) {
        for (const QJsonValue &record : payload.toArray())
            take(record, touched);
    } else if (payload.isObject()) {
        take(payload, touched);
    }
    flush(touched);
}

void handleRecord(const QJsonValue &value)
{
    QList<Route *> touched;
    take(value, touched);
    flush(touched);
}

bool hasRoute(const QString &collection)
{
    return routes().contains(collection);
}

bool isOwnShiftTemplate(const QJsonObject &record)
{
    const QJsonValue owner = record.value(QLatin1String("owner"));
    return record.value(QLatin1String("type")) == QJsonValue(QLatin1String("shift_template")) &&
           owner.isString() && !currentUserId().isEmpty() && owner.toString() == currentUserId();
}

} // namespace PushDispatch
