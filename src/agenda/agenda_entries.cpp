/*
 * Keeps the entry list of one agenda in step with the service. A LoadPushQueue runs runLoad for
 * full reloads and feeds pushed entries into apply, which filters them by agenda and merges them
 * into m_items. saveMoved and send write through the service with m_requests as their context, and
 * setAgendaId replaces that context. Changes to the list and finished loads call m_onChanged so
 * the calendar can redraw.
 */
#include "agenda/agenda_entries.h"

#include "server/load_push_queue.h"
#include "server/record_writes.h"
#include "server/server.h"
#include "utils/global_state.h"

#include <QDebug>
#include <QJsonArray>

AgendaEntries::AgendaEntries(const QString &agendaId, std::function<void()> onChanged, QObject *parent)
    : QObject(parent), m_agendaId(agendaId), m_onChanged(std::move(onChanged)),
      m_requests(std::make_unique<QObject>()),
      m_loads(new LoadPushQueue([this](QObject *context) { return runLoad(context); }, this))
{
    // Notifies when the queue's loading flag drops back to false, so the calendar can leave its
    // loading state even if the list itself did not change.
    m_loads->loading().listen(this, [this] {
        if (!m_loads->loading().value())
            m_onChanged();
    });
    m_loads->load();
    // apply drops any pushed entry that belongs to another agenda or has no id.
    m_loads->follow(agendaItemChanges(),
                    [this](const std::shared_ptr<AgendaItemModel> &entry) { apply(*entry); });
}

AgendaEntries::~AgendaEntries() = default;

void AgendaEntries::setAgendaId(const QString &agendaId)
{
    if (agendaId == m_agendaId)
        return;
    m_agendaId = agendaId;
    // m_requests is replaced before the list is cleared and reloaded, so writes sent for the
    // previous agenda stay bound to the destroyed context object.
    m_requests = std::make_unique<QObject>();
    // The list is emptied and m_onChanged called before the load starts, so the calendar stops
    // showing the old agenda's entries while the new ones load.
    m_items.clear();
    m_onChanged();
    m_loads->load();
}

const AgendaItemModel *AgendaEntries::find(const QString &id) const
{
    // Linear search by id. The returned pointer points into m_items and may be invalidated by the
    // next change to the list.
    for (const AgendaItemModel &entry : m_items)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

void AgendaEntries::load()
{
    m_loads->load();
}

bool AgendaEntries::awaitsService() const
{
    return m_loads->awaitsService();
}

QFuture<void> AgendaEntries::runLoad(QObject *context)
{
    // The query binds the agenda id through vars and leaves out archived entries. m_agendaId is
    // read when the load starts, so a load started after setAgendaId asks for the new agenda.
    return server().filterData.run(
        context,
        [this, failed = m_loads->onLoadError()] {
            qDebug() << "Error loading agenda items";
            failed();
            m_onChanged();
        },
        [this](const QJsonArray &records) {
            QList<AgendaItemModel> items;
            items.reserve(records.size());
            for (const QJsonValue &record : records) {
                // A record that fails to parse is logged by its _id and skipped; the other records
                // still make up the new list.
                try {
                    items.append(AgendaItemModel::fromJson(record.toObject()));
                } catch (const std::exception &error) {
                    qDebug().noquote() << "Error creating appointment for item " +
                                              record.toObject().value("_id").toString() + ": " + error.what();
                }
            }
            // The parsed records replace the list as a whole; they are not merged into it.
            m_items = items;
            m_onChanged();
        },
        {{"collection", "agenda_items"},
         {"query", "(r.agenda_id == @id) AND (r.archived != true)"},
         {"vars", QJsonObject{{"id", m_agendaId}}}});
}

void AgendaEntries::apply(const AgendaItemModel &entry)
{
    // An entry without an id cannot be matched to a list item, so it is dropped along with entries
    // of other agendas.
    if (entry.agendaId != m_agendaId || !entry.id)
        return;
    // An archived entry is removed wherever it sits. If it was not in the list, nothing changes
    // but m_onChanged still runs.
    if (entry.archived.value_or(false)) {
        m_items.removeIf([&](const AgendaItemModel &item) { return item.id == entry.id; });
    } else {
        auto it = std::find_if(m_items.begin(), m_items.end(),
                               [&](const auto &item) { return item.id == entry.id; });
        if (it != m_items.end())
            *it = entry;
        else
            m_items.append(entry);
    }
    m_onChanged();
}

void AgendaEntries::saveMoved(const Appointment &appointment, bool withEmployees)
{
    if (appointment.id.isEmpty()) {
        qDebug() << "Appointment id is empty";
        return;
    }
    // Only an entry already in the list can be moved; the lookup uses the current list, not the
    // appointment's own copy.
    if (!find(appointment.id)) {
        qDebug().noquote() << "Item not found for id: " + appointment.id;
        return;
    }
    // A move made while an earlier one of the entry is on its way waits for its answer and is made
    // on the entry as that answer stored it, with its revision.
    RecordWrites::Write write;
    write.record = appointment.id;
    write.collection = QStringLiteral("agenda_items");
    // known reads the entry when the write goes out and returns an empty object if the entry has
    // since left the list, which change then refuses.
    write.known = [this, id = appointment.id] {
        const AgendaItemModel *entry = find(id);
        return entry ? entry->toJson() : QJsonObject();
    };
    const qint64 start = appointment.start.toMSecsSinceEpoch();
    const qint64 end = appointment.end.toMSecsSinceEpoch();
    const std::optional<QStringList> employees =
        withEmployees ? std::optional<QStringList>(appointment.resourceIds) : std::nullopt;
    // The new times are captured now as milliseconds and applied to whatever record is stored when
    // the write runs. Returning nullopt (no stored record, one that cannot be parsed, or an
    // archived one) abandons the move.
    write.change = [start, end, employees](const QJsonObject &stored) -> std::optional<QJsonObject> {
        if (stored.isEmpty())
            return std::nullopt;
        AgendaItemModel moved;
        try {
            moved = AgendaItemModel::fromJson(stored);
        } catch (const std::exception &) {
            return std::nullopt;
        }
        if (moved.archived.value_or(false))
            return std::nullopt;
        moved.startDate = start;
        moved.endDate = end;
        // Employees are replaced only when withEmployees was set; otherwise the stored list is
        // kept.
        if (employees)
            moved.personnelData = employees;
        return moved.toJson();
    };
    write.context = m_requests.get();
    write.caller = this;
    // A refusal never changed the list, so notifying redraws the entry at its stored times.
    write.onError = [this] {
        qDebug() << "Error updating agenda item";
        m_onChanged();
    };
    // A parsed reply goes through apply, so a move answered after setAgendaId is dropped as
    // belonging to another agenda.
    write.onSuccess = [this](const QJsonObject &reply) {
        try {
            apply(AgendaItemModel::fromJson(reply));
        } catch (const std::exception &) {
            // Stored; its push brings it.
        }
    };
    RecordWrites::send(std::move(write));
}

void AgendaEntries::send(const QJsonObject &record, const char *failureLog, std::function<void()> onSuccess)
{
    // Unlike saveMoved, this method does not merge the reply into the list. Only the failureLog
    // pointer is captured, so the text must outlive the request.
    server().recordData.run(
        m_requests.get(), [failureLog] { qDebug() << failureLog; },
        [onSuccess = std::move(onSuccess)](const QJsonObject &) {
            if (onSuccess)
                onSuccess();
        },
        {{"collection", "agenda_items"}, {"record", record}});
}
