#pragma once

#include "agenda/scheduler/scheduler_layout.h"
#include "records/agenda_item_model.h"

#include <QFuture>
#include <QList>
#include <QWidget>

#include <memory>

class LoadPushQueue;
class Scheduler;

// The calendar of one ordinary agenda: its entries as appointments in a day, week, work-week or
// month view. A tap opens the entry form, a drag or resize saves the new times, the menu duplicates
// or deletes; pushed entries of the agenda show as they arrive.
class DefaultAgenda : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto kViewKey = "defaultAgendaView";

    explicit DefaultAgenda(const QString &id, QWidget *parent = nullptr);
    ~DefaultAgenda() override;

    const QString &id() const { return m_id; }
    // Shows another agenda: its entries are dropped and the new agenda's loaded.
    void setId(const QString &id);

    Scheduler *scheduler() const { return m_scheduler; }
    const QList<AgendaItemModel> &items() const { return m_items; }

    // Loads the agenda's entries and shows them; pushes arriving meanwhile are applied after.
    void loadAgendaItems();

private:
    QFuture<void> loadAgendaItems(QObject *context);
    void loadViewSetting();
    void prepareAppointments();
    void onCalendarTap(const SchedulerLayout::Hit &hit);
    void onMoved(const Appointment &appointment, bool resized);
    void showContextMenu(int index, const QPoint &globalPos);
    void duplicate(const AgendaItemModel &entry);
    void remove(const AgendaItemModel &entry);
    void applyPush(const AgendaItemModel &entry);
    const AgendaItemModel *entryWithId(const QString &id) const;

    QString m_id;
    Scheduler *m_scheduler;
    QList<AgendaItemModel> m_items;
    // The context of this agenda's writes; replaced when another agenda is shown, so that the
    // old agenda's replies never arrive.
    std::unique_ptr<QObject> m_requests;
    LoadPushQueue *m_loads;
};
