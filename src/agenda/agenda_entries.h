#pragma once

#include "agenda/scheduler/appointment.h"
#include "records/agenda_item_model.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class LoadPushQueue;

// The entries of one agenda as a calendar shows them: loaded from the service, then kept current
// from the pushes of that agenda (pushes arriving during a load are applied after it; the load runs
// again after a reconnection of the push channel, and after a failure while the channel stays open).
// Calls `onChanged` after every change, and when a load has ended.
class AgendaEntries : public QObject
{
    Q_OBJECT
public:
    AgendaEntries(const QString &agendaId, std::function<void()> onChanged, QObject *parent = nullptr);
    ~AgendaEntries() override;

    const QString &agendaId() const { return m_agendaId; }
    // Another agenda: the entries are dropped and the new agenda's loaded; replies for the old one
    // are ignored.
    void setAgendaId(const QString &agendaId);

    const QList<AgendaItemModel> &items() const { return m_items; }
    const AgendaItemModel *find(const QString &id) const;

    // Loads (again); after a failed load the entries stay as they were and `onChanged` still runs.
    void load();
    // Whether the last load failed and none runs: the calendar says it awaits the service.
    bool awaitsService() const;
    // A pushed or stored entry: removed when archived, else replaced or appended. Entries of other
    // agendas are ignored.
    void apply(const AgendaItemModel &entry);
    // Saves the entry of an appointment moved or resized on screen: its new times and, with
    // `withEmployees`, its rows' employees. The list keeps the stored values until the service
    // answers: the reply replaces the entry, a refusal puts it back where it was. The moves of one
    // entry go one behind the other (RecordWrites), each on the entry as the previous one stored it.
    void saveMoved(const Appointment &appointment, bool withEmployees);
    // Sends `record` as an entry ("record.new"); `onSuccess` runs after the service stored it, a
    // failure writes `failureLog` to the debug log.
    void send(const QJsonObject &record, const char *failureLog, std::function<void()> onSuccess = {});
    // The context of this agenda's writes, replaced by `setAgendaId`.
    QObject *requests() const { return m_requests.get(); }

private:
    QFuture<void> runLoad(QObject *context);

    QString m_agendaId;
    std::function<void()> m_onChanged;
    QList<AgendaItemModel> m_items;
    std::unique_ptr<QObject> m_requests;
    LoadPushQueue *m_loads;
};
