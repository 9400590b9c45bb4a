#pragma once

#include "agenda/scheduler/scheduler_layout.h"
#include "records/agenda_item_model.h"

#include <QList>
#include <QWidget>

class AgendaEntries;
class AwaitingServiceOverlay;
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

    const QString &id() const;
    // Shows another agenda: its entries are dropped and the new agenda's loaded.
    void setId(const QString &id);

    Scheduler *scheduler() const { return m_scheduler; }
    // Shown over the calendar while its entries could not be loaded.
    AwaitingServiceOverlay *awaitingOverlay() const { return m_awaiting; }
    const QList<AgendaItemModel> &items() const;

    // Loads the agenda's entries and shows them; pushes arriving meanwhile are applied after.
    void loadAgendaItems();

private:
    void loadViewSetting();
    void prepareAppointments();
    void onCalendarTap(const SchedulerLayout::Hit &hit);
    void showContextMenu(int index, const QPoint &globalPos);
    void duplicate(const AgendaItemModel &entry);
    void remove(const AgendaItemModel &entry);

    Scheduler *m_scheduler;
    AgendaEntries *m_entries;
    AwaitingServiceOverlay *m_awaiting = nullptr;
};
