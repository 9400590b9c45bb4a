#pragma once

#include "agenda/scheduler/scheduler_layout.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// Paints an appointment into its rectangle; the scheduler's look of appointments can be replaced.
using AppointmentPainter =
    std::function<void(QPainter &painter, const QRectF &rect, const Appointment &appointment)>;
// Paints a timeline row's header (the resources' column).
using ResourcePainter =
    std::function<void(QPainter &painter, const QRectF &rect, const SchedulerResource &resource)>;

// The painted body of the scheduler: day columns on an hourly grid, the month's cells or the
// timeline's rows, with the appointments of its data source. Taps, drags, resizes and right clicks
// are reported as signals; a drop moves the appointment here at once and reports its new times.
class SchedulerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 600;

    explicit SchedulerView(QWidget *parent = nullptr);

    void setView(SchedulerViewType view, const QDate &date);
    void setData(const SchedulerDataSource &data);
    const SchedulerDataSource &data() const { return m_layout.data(); }
    void setAppointmentPainter(AppointmentPainter painter);
    void setResourcePainter(ResourcePainter painter);
    // Scrolls the time grid so that `hour` is at the top.
    void scrollToHour(int hour);

    const SchedulerLayout &layout() const { return m_layout; }

    // The scheduler's own look of an appointment: a rounded bar with its subject.
    static void paintDefaultAppointment(QPainter &painter, const QRectF &rect,
                                        const Appointment &appointment);

Q_SIGNALS:
    void tapped(const SchedulerLayout::Hit &hit);
    void moreTapped(const QDate &date);
    // The appointment has been put at its new place: `appointment` holds its new times (and, in a
    // timeline, its new rows).
    void dragEnded(const Appointment &appointment);
    void resizeEnded(const Appointment &appointment);
    void menuRequested(int index, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The second press of a double click: a press like any other, but its release is no new tap.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Press
    {
        QPointF pos;
        SchedulerLayout::Hit hit;
        qreal grab = 0;
        bool moving = false;
        bool secondClick = false;
    };

    void paintTimeGrid(QPainter &painter);
    void paintMonth(QPainter &painter);
    void paintTimeline(QPainter &painter);
    void paintDayNames(QPainter &painter);
    enum class Part { all, allDayArea, grid };
    void paintAppointments(QPainter &painter, const SchedulerLayout &layout, qreal opacity,
                           Part part = Part::all);
    std::optional<Appointment> moved(const QPointF &pos) const;

    SchedulerLayout m_layout;
    AppointmentPainter m_painter;
    ResourcePainter m_resourcePainter;
    std::optional<Press> m_press;
    std::optional<SchedulerLayout> m_ghost;
    QTimer m_longPress; // a press held still on an appointment asks for its menu
    bool m_scrolledOnce = false;
};
