#pragma once

#include "agenda/employee_agenda_look.h"
#include "agenda/scheduler/scheduler_layout.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"

#include <QHash>
#include <QList>
#include <QWidget>

class AgendaEntries;
class AwaitingServiceOverlay;
class Scheduler;

// The employees' timeline: one week, a row per active employee and the agenda's entries as bars in
// the rows of their employees. A tap opens the entry form for the row's employee, a drop moves an
// entry to other days and employees, a resize changes its days; the menu duplicates or deletes.
class EmployeeAgendaWidget : public QWidget
{
    Q_OBJECT
public:
    // The shown height: the window's less this.
    static constexpr int kHeightMargin = 140;

    explicit EmployeeAgendaWidget(const AgendaModel &agenda, QWidget *parent = nullptr);
    ~EmployeeAgendaWidget() override;

    const QString &agendaId() const { return m_agendaId; }
    Scheduler *scheduler() const { return m_scheduler; }
    // Shown over the calendar while its entries could not be loaded.
    AwaitingServiceOverlay *awaitingOverlay() const { return m_awaiting; }
    const QList<AgendaItemModel> &items() const;

    // Loads the entries (again); pushes arriving meanwhile are applied after.
    void loadAgendaItems();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void prepareCalendarData();
    void onCalendarTap(const SchedulerLayout::Hit &hit);
    void showContextMenu(int index, const QPoint &globalPos);
    void duplicate(const AgendaItemModel &entry);
    void remove(const AgendaItemModel &entry);
    void followWindowHeight();

    QString m_agendaId;
    Scheduler *m_scheduler;
    AgendaEntries *m_entries;
    AwaitingServiceOverlay *m_awaiting = nullptr;
    // The employees of the rows as last prepared, by "_id".
    QHash<QString, EmployeeAgendaLook::Person> m_people;
    QWidget *m_watchedWindow = nullptr;
};
