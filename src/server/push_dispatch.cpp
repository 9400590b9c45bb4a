#include "server/push_dispatch.h"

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
#include "utils/global_state.h"

#include <QDebug>
#include <QHash>
#include <QJsonDocument>

#include <functional>

namespace PushDispatch {
namespace {

using Route = std::function<void(const QJsonObject &record)>;

// The list index of each record type; every record type has at most one global list.
template<typename Record> RecordIdIndex<Record> &indexOf(RecordList<Record> &list)
{
    static RecordIdIndex<Record> index(list);
    return index;
}

template<typename Record> std::shared_ptr<Record> read(const QJsonObject &json)
{
    return std::make_shared<Record>(Record::fromJson(json));
}

// Sets `observable` to `record`, at once or once `delay` has passed without another push of `tag`.
template<typename Record>
void announce(RecordObservable<Record> &observable, std::shared_ptr<Record> record, const QString &tag = {},
              std::chrono::milliseconds delay = {})
{
    if (tag.isEmpty()) {
        observable.set(std::move(record));
        return;
    }
    appDebouncer().debounce(tag, delay, [&observable, record] { observable.set(record); });
}

template<typename Record>
Route toList(RecordList<Record> &(*list)(), RecordObservable<Record> &(*observable)(),
             const QString &tag = {}, std::chrono::milliseconds delay = {})
{
    return [=](const QJsonObject &json) {
        auto record = read<Record>(json);
        indexOf(list()).upsert(record);
        announce(observable(), std::move(record), tag, delay);
    };
}

template<typename Record> Route toObservable(RecordObservable<Record> &(*observable)())
{
    return [=](const QJsonObject &json) { observable().set(read<Record>(json)); };
}

void ledger(const QJsonObject &json)
{
    auto record = read<LedgerModel>(json);
    ledgerUpdateItem().set(record);
    indexOf(lastThreeDaysTalletList()).upsert(std::move(record));
}

// The "login" document of a sub-user: tells the screens of that employee (also when that employee
// is the last one pushed, so a screen showing the employee's access learns of the change), and
// replaces the signed-in user's own document when it is theirs.
void login(const QJsonObject &json)
{
    const QJsonValue userId = json.value(QLatin1String("user_id"));
    if (userId.isUndefined() || userId.isNull())
        return;
    if (const qsizetype row = indexOf(employeeList()).rowOf(userId.toString()); row >= 0)
        employeeUpdateItem().setAgain(employeeList().at(row));
    if (currentUserData().value(QStringLiteral("user_id")) == userId)
        currentUserData().replaceAll(json);
}

void localSync(const QJsonObject &json)
{
    if (isOwnShiftTemplate(json))
        shiftTemplateItem().set(read<ShiftTemplateModel>(json));
}

void fileSystem(const QJsonObject &json)
{
    fileSystemUpdateItem().set(read<FileSystemModel>(json));
}

const QHash<QString, Route> &routes()
{
    static const QHash<QString, Route> table{
        {QStringLiteral("login"), login},
        {QStringLiteral("filesystem"), fileSystem},
        {QStringLiteral("employees"),
         toList(employeeList, employeeUpdateItem, kEmployeeDebounceTag, kEmployeeDebounce)},
        {QStringLiteral("ledger"), ledger},
        {QStringLiteral("local_sync"), localSync},
        {QStringLiteral("projects"),
         toList(projectList, projectUpdateItem, kProjectDebounceTag, kProjectDebounce)},
        {QStringLiteral("task"), toObservable(taskUpdateItem)},
        {QStringLiteral("contractors"),
         toList(contractorList, contractorUpdateItem, kContractorDebounceTag, kContractorDebounce)},
        {QStringLiteral("proposals"), toObservable(proposalUpdateItem)},
        {QStringLiteral("project_contractors"), toList(projectContractorsList, projectContractorsUpdateitem)},
        {QStringLiteral("agenda"), toList(agendaList, agendaUpdateItem)},
        {QStringLiteral("agenda_items"), toObservable(agendaUpdateItemsItem)},
        {QStringLiteral("accounts"), toList(accountsList, accountUpdateItem)},
    };
    return table;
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
    if (payload.isArray()) {
        for (const QJsonValue &record : payload.toArray())
            handleRecord(record);
    } else if (payload.isObject()) {
        handleRecord(payload);
    }
}

void handleRecord(const QJsonValue &value)
{
    if (!value.isObject())
        return;
    const QJsonObject record = value.toObject();
    const QJsonValue id = record.value(QLatin1String("_id"));
    if (!id.isString())
        return;
    const QString collection = id.toString().section(QLatin1Char('/'), 0, 0);
    const auto route = routes().constFind(collection);
    if (route == routes().constEnd())
        return;
    try {
        (*route)(record);
    } catch (const RecordFormatError &error) {
        qWarning().noquote() << "Okunamayan kayıt atlandı:" << id.toString() << error.message();
    }
}

bool isOwnShiftTemplate(const QJsonObject &record)
{
    const QJsonValue owner = record.value(QLatin1String("owner"));
    return record.value(QLatin1String("type")) == QJsonValue(QLatin1String("shift_template")) &&
           owner.isString() && !currentUserId().isEmpty() && owner.toString() == currentUserId();
}

} // namespace PushDispatch
