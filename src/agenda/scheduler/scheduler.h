#pragma once

#include "agenda/scheduler/scheduler_view.h"

#include <QWidget>

class SchedulerController;
class SchedulerHeader;

// The program's calendar control: the header over the painted view, showing its data source in the
// controller's view and dates. Owners fill it with `setDataSource` and follow its signals.
class Scheduler : public QWidget
{
    Q_OBJECT
public:
    explicit Scheduler(QWidget *parent = nullptr);

    SchedulerController *controller() const { return m_controller; }
    SchedulerHeader *header() const { return m_header; }
    SchedulerView *view() const { return m_view; }

    // The views the header offers, in its order.
    void setViews(const QList<SchedulerViewType> &views);
    void setDataSource(const SchedulerDataSource &data);
    void setAppointmentPainter(AppointmentPainter painter);

Q_SIGNALS:
    // A tap that was not on the header: what was hit and the start of the tapped slot.
    void tapped(const SchedulerLayout::Hit &hit);
    void dragEnded(const Appointment &appointment);
    void resizeEnded(const Appointment &appointment);
    // A right click on the appointment at `index` of the data source.
    void menuRequested(int index, const QPoint &globalPos);
    // The view or the shown dates changed.
    void viewChanged();

private:
    SchedulerController *m_controller;
    SchedulerHeader *m_header;
    SchedulerView *m_view;
};
