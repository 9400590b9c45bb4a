/*
 * A calendar widget that stacks its header above a painted view and keeps them in step through a
 * shared `SchedulerController`. Every controller change resets the view's type and date and emits
 * `viewChanged`. The view's tap, drag, resize and menu signals are forwarded unchanged to the
 * owner.
 */
#include "agenda/scheduler/scheduler.h"

#include "agenda/scheduler/scheduler_controller.h"
#include "agenda/scheduler/scheduler_header.h"
#include "utils/clock.h"

#include <QVBoxLayout>

// The controller is built first because the header is built from it.
Scheduler::Scheduler(QWidget *parent)
    : QWidget(parent), m_controller(new SchedulerController(this)),
      m_header(new SchedulerHeader(m_controller, this)), m_view(new SchedulerView(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_view, 1);
    // Setting the date emits `changed` before the connection below exists, so the view is updated
    // explicitly once here.
    m_controller->setDisplayDate(Clock::today());
    m_view->setView(m_controller->view(), m_controller->displayDate());

    connect(m_controller, &SchedulerController::changed, this, [this] {
        m_view->setView(m_controller->view(), m_controller->displayDate());
        Q_EMIT viewChanged();
    });
    connect(m_view, &SchedulerView::tapped, this, &Scheduler::tapped);
    connect(m_view, &SchedulerView::dragEnded, this, &Scheduler::dragEnded);
    connect(m_view, &SchedulerView::resizeEnded, this, &Scheduler::resizeEnded);
    connect(m_view, &SchedulerView::menuRequested, this, &Scheduler::menuRequested);
    // A "more" tap opens that date in the day view. The controller emits `changed` once for each
    // value that actually differs.
    connect(m_view, &SchedulerView::moreTapped, this, [this](const QDate &date) {
        m_controller->setDisplayDate(date);
        m_controller->setView(SchedulerViewType::day);
    });
}

void Scheduler::setViews(const QList<SchedulerViewType> &views)
{
    m_header->setViews(views);
}

void Scheduler::setDataSource(const SchedulerDataSource &data)
{
    m_view->setData(data);
}

void Scheduler::setAppointmentPainter(AppointmentPainter painter)
{
    m_view->setAppointmentPainter(std::move(painter));
}
