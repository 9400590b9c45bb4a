/*
 * Shows one agenda's entries on a weekly timeline with one row per active employee.
 * `AgendaEntries` loads the entries and applies pushes, and each change calls
 * `prepareCalendarData`. That rebuilds the rows, the header data in `m_people` and the bars, then
 * hands them to the `Scheduler`. Taps open the entry form. Drags, resizes and the context menu
 * write changes back through `AgendaEntries` and do not edit the view directly. The widget also
 * caps its height to follow its window.
 */
#include "agenda/employee_agenda_widget.h"

#include "agenda/agenda_appointments.h"
#include "agenda/agenda_entries.h"
#include "agenda/agenda_entry_menu.h"
#include "agenda/agenda_items_add.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "agenda/scheduler/scheduler_view.h"
#include "records/employee_model.h"
#include "records/newest_first.h"
#include "records/record_copy.h"
#include "server/record_id_index.h"
#include "shell/controls/awaiting_service_overlay.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QDebug>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

// The member order in the header puts `m_agendaId` before `m_entries`, so the id is already set
// when the entries object is built from it. An agenda without an id gets an empty one.
EmployeeAgendaWidget::EmployeeAgendaWidget(const AgendaModel &agenda, QWidget *parent)
    : QWidget(parent), m_agendaId(agenda.id.value_or(QString())), m_scheduler(new Scheduler(this)),
      m_entries(new AgendaEntries(
          m_agendaId, [this] { prepareCalendarData(); }, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scheduler);
    m_awaiting = new AwaitingServiceOverlay(m_scheduler->view());
    // Only the week timeline is offered. The controller is switched to it too, since the header's
    // choices alone do not change the shown view.
    m_scheduler->setViews({SchedulerViewType::timelineWeek});
    m_scheduler->controller()->setView(SchedulerViewType::timelineWeek);
    m_scheduler->setAppointmentPainter(&EmployeeAgendaLook::paintBar);
    SchedulerView *view = m_scheduler->view();
    // The view is passed as the repaint target, so a photo that arrives later redraws the headers.
    view->setResourcePainter(
        [this, view](QPainter &painter, const QRectF &rect, const SchedulerResource &row) {
            // An id without an employee shows a nameless male placeholder.
            EmployeeAgendaLook::paintHeader(painter, rect, m_people.value(row.id), view);
        });

    connect(m_scheduler, &Scheduler::tapped, this, &EmployeeAgendaWidget::onCalendarTap);
    // A drop also moves the entry between employees; a resize changes its days only.
    connect(m_scheduler, &Scheduler::dragEnded, this,
            [this](const Appointment &a) { m_entries->saveMoved(a, true); });
    connect(m_scheduler, &Scheduler::resizeEnded, this,
            [this](const Appointment &a) { m_entries->saveMoved(a, false); });
    connect(m_scheduler, &Scheduler::menuRequested, this, &EmployeeAgendaWidget::showContextMenu);
}

EmployeeAgendaWidget::~EmployeeAgendaWidget() = default;

const QList<AgendaItemModel> &EmployeeAgendaWidget::items() const
{
    return m_entries->items();
}

void EmployeeAgendaWidget::loadAgendaItems()
{
    m_entries->load();
}

void EmployeeAgendaWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The filter moves to the new top-level window when the widget is shown under a different one,
    // so resizes of the old window stop reaching it.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    followWindowHeight();
}

bool EmployeeAgendaWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        followWindowHeight();
    // The event is passed on, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void EmployeeAgendaWidget::followWindowHeight()
{
    // This applies only while the widget is inside another window. The cap is the window height
    // less 140, but never below 240. For example, an 800-pixel window gives 660, and a 300-pixel
    // window gives 240 instead of 160.
    if (window() != this)
        setMaximumHeight(std::max(240, window()->height() - kHeightMargin));
}

void EmployeeAgendaWidget::prepareCalendarData()
{
    m_awaiting->setAwaiting(m_entries->awaitsService());
    SchedulerDataSource data;
    // `m_people` is cleared and refilled so that headers of employees who are gone or archived
    // disappear.
    m_people.clear();
    const QList<QColor> &palette = EmployeeAgendaLook::palette();
    // Newest first, as the list loads: rows (and their colours) stay where they were after a restart.
    for (const auto &employee : newestFirst(employeeList().value())) {
        // Archived employees get no row. They take no palette slot either, so the colours follow
        // the position among active employees.
        if (employee->archived)
            continue;
        const QString id = recordId(*employee);
        const QString name = Formating().capitalize(employee->name.value_or(QString()));
        // Colours repeat every 16 rows: the 17th row gets the first colour again.
        data.resources.append({.id = id,
                               .displayName = name,
                               .color = palette.at(data.resources.size() % palette.size()),
                               .image = QUrl(employee->image.value_or(QString()))});
        m_people.insert(id, {.name = name,
                             .imageUrl = employee->image.value_or(QString()),
                             .male = employee->gender == QLatin1String("male")});
    }
    data.appointments = AgendaAppointments::fromEntries(m_entries->items());
    m_scheduler->setDataSource(data);
}

void EmployeeAgendaWidget::onCalendarTap(const SchedulerLayout::Hit &hit)
{
    using Area = SchedulerLayout::Area;
    // Taps with no target and taps on headers are ignored. Every other tap opens the form.
    if (hit.area == Area::none || hit.area == Area::viewHeader || hit.area == Area::resourceHeader)
        return;
    const SchedulerDataSource &data = m_scheduler->view()->data();
    std::optional<AgendaItemModel> entry;
    // A tap on a bar edits its entry. Otherwise `entry` stays empty and the form creates a new
    // entry at the tapped slot.
    if (hit.appointment >= 0)
        if (const AgendaItemModel *found = m_entries->find(data.appointments.value(hit.appointment).id))
            entry = *found;
    // The employee comes from the tapped row. Without a row the form gets an empty employee.
    const QString employee = hit.row >= 0 ? data.resources.value(hit.row).id : QString();
    AgendaItemsAdd::open(m_agendaId, entry, hit.slotStart, employee);
}

void EmployeeAgendaWidget::showContextMenu(int index, const QPoint &globalPos)
{
    const AgendaItemModel *found = m_entries->find(m_scheduler->view()->data().appointments.value(index).id);
    if (!found)
        return;
    // The entry is copied, and each menu action captures its own copy by value.
    const AgendaItemModel entry = *found;
    AgendaEntryMenu::show(
        this, globalPos, [this, entry] { duplicate(entry); }, [this, entry] { remove(entry); });
}

void EmployeeAgendaWidget::duplicate(const AgendaItemModel &entry)
{
    // Everything but the identity is kept, stamps included; the push brings the copy.
    AgendaItemModel copy = copyRecord(entry);
    // The id, key and revision are cleared so the copy is sent as a new record. It gets a fresh
    // random colour so it can be told apart from the original.
    copy.id.reset();
    copy.key.reset();
    copy.rev.reset();
    copy.color = EmployeeAgendaLook::randomPaletteColor();
    m_entries->send(copy.toJson(), "Error in duplicate function");
}

void EmployeeAgendaWidget::remove(const AgendaItemModel &entry)
{
    AgendaEntryMenu::confirmDelete(
        [context = QPointer(m_entries->requests()), entries = QPointer(m_entries), entry] {
            if (!context || !entries)
                return;
            // A copy is archived: the entry leaves the view with the push.
            AgendaItemModel archived = entry;
            archived.archived = true;
            entries->send(archived.toJson(), "Error in delete function");
        });
}
