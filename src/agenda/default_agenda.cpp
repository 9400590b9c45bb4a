/*
 * Connects one agenda's entries to the scheduler. AgendaEntries loads and holds the entries and
 * calls prepareAppointments whenever they change, which rebuilds the scheduler's data. Taps open
 * the entry form, drags and resizes save new times through AgendaEntries, and the context menu
 * duplicates or archives an entry by sending a record and reloading. The chosen view is stored
 * locally under kViewKey and restored on construction.
 */
#include "agenda/default_agenda.h"

#include "agenda/agenda_appointments.h"
#include "agenda/agenda_entries.h"
#include "agenda/agenda_entry_menu.h"
#include "agenda/agenda_items_add.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "agenda/scheduler/scheduler_view.h"
#include "records/record_copy.h"
#include "shell/controls/awaiting_service_overlay.h"
#include "utils/clock.h"
#include "utils/local_db.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QList<SchedulerViewType> kViews = {SchedulerViewType::day, SchedulerViewType::week,
                                         SchedulerViewType::workWeek, SchedulerViewType::month};

} // namespace

DefaultAgenda::DefaultAgenda(const QString &id, QWidget *parent)
    : QWidget(parent), m_scheduler(new Scheduler(this)), m_entries(new AgendaEntries(
                                                             id, [this] { prepareAppointments(); }, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scheduler);
    // The overlay sits on the scheduler's view and is switched by prepareAppointments.
    m_awaiting = new AwaitingServiceOverlay(m_scheduler->view());
    m_scheduler->setViews(kViews);
    m_scheduler->setAppointmentPainter(&AgendaAppointments::paint);
    // Runs after setViews, so only a stored view that is one of kViews is applied.
    loadViewSetting();

    connect(m_scheduler, &Scheduler::viewChanged, this, [this] {
        LocalDB::instance().store().setValue(
            QString::fromLatin1(kViewKey), SchedulerController::viewName(m_scheduler->controller()->view()));
    });
    connect(m_scheduler, &Scheduler::tapped, this, &DefaultAgenda::onCalendarTap);
    // Only the times change, also for a drop into or out of the all-day area.
    const auto save = [this](const Appointment &a) { m_entries->saveMoved(a, false); };
    connect(m_scheduler, &Scheduler::dragEnded, this, save);
    connect(m_scheduler, &Scheduler::resizeEnded, this, save);
    connect(m_scheduler, &Scheduler::menuRequested, this, &DefaultAgenda::showContextMenu);
}

DefaultAgenda::~DefaultAgenda() = default;

const QString &DefaultAgenda::id() const
{
    return m_entries->agendaId();
}

const QList<AgendaItemModel> &DefaultAgenda::items() const
{
    return m_entries->items();
}

void DefaultAgenda::setId(const QString &id)
{
    m_entries->setAgendaId(id);
}

void DefaultAgenda::loadViewSetting()
{
    const QString stored = LocalDB::instance().store().value(QString::fromLatin1(kViewKey)).toString();
    const std::optional<SchedulerViewType> view = SchedulerController::viewFromName(stored);
    // No stored value opens the month view; an unknown name, or a view outside kViews, leaves the
    // scheduler's current view.
    if (stored.isEmpty())
        m_scheduler->controller()->setView(SchedulerViewType::month);
    else if (view && kViews.contains(*view))
        m_scheduler->controller()->setView(*view);
}

void DefaultAgenda::loadAgendaItems()
{
    m_entries->load();
}

void DefaultAgenda::prepareAppointments()
{
    m_awaiting->setAwaiting(m_entries->awaitsService());
    // The appointments are rebuilt from all the entries on each change.
    m_scheduler->setDataSource({AgendaAppointments::fromEntries(m_entries->items()), {}});
}

void DefaultAgenda::onCalendarTap(const SchedulerLayout::Hit &hit)
{
    using Area = SchedulerLayout::Area;
    // Taps outside any slot or appointment, and taps on headers, do nothing.
    if (hit.area == Area::none || hit.area == Area::viewHeader || hit.area == Area::resourceHeader)
        return;
    std::optional<AgendaItemModel> entry;
    if (hit.appointment >= 0) {
        const QString id = m_scheduler->view()->data().appointments.value(hit.appointment).id;
        // An entry not found among the loaded ones leaves entry empty, so the form opens for a new
        // entry.
        if (const AgendaItemModel *found = m_entries->find(id))
            entry = *found;
    }
    // Without a slot time the new entry starts at the current time.
    AgendaItemsAdd::open(id(), entry, hit.slotStart.isValid() ? hit.slotStart : Clock::now());
}

void DefaultAgenda::showContextMenu(int index, const QPoint &globalPos)
{
    const QString id = m_scheduler->view()->data().appointments.value(index).id;
    const AgendaItemModel *found = m_entries->find(id);
    if (!found)
        return;
    // The entry is copied so the menu's actions keep it even if the entries change before they
    // run.
    const AgendaItemModel entry = *found;
    AgendaEntryMenu::show(
        this, globalPos, [this, entry] { duplicate(entry); }, [this, entry] { remove(entry); });
}

void DefaultAgenda::duplicate(const AgendaItemModel &entry)
{
    AgendaItemModel copy = copyRecord(entry);
    // With id, key and rev cleared, the sent record carries no identity of the original; empty
    // members are dropped, and the list reloads after sending.
    copy.id.reset();
    copy.key.reset();
    copy.rev.reset();
    m_entries->send(AgendaAppointments::withoutEmptyMembers(copy.toJson()), "Error duplicating agenda item",
                    [this] { loadAgendaItems(); });
}

void DefaultAgenda::remove(const AgendaItemModel &entry)
{
    // The QPointer watches the requests object current when the menu was used; if it is gone once
    // the user confirms, nothing is sent.
    AgendaEntryMenu::confirmDelete([this, context = QPointer(m_entries->requests()), entry] {
        if (!context)
            return; // another agenda is shown by now
        // A copy is archived: the shown entry changes only by the push or the reload.
        AgendaItemModel archived = entry;
        archived.archived = true;
        // The whole record goes with archived set, empty members included, and the list reloads
        // after sending.
        m_entries->send(archived.toJson(), "Error deleting agenda item", [this] { loadAgendaItems(); });
    });
}
