/*
 * Paints the scheduler's three kinds of view from a SchedulerLayout, which holds the view, data,
 * size and scroll. These are the hourly time grid with its all-day strip, the 42-cell month and
 * the resource timeline. The widget also turns mouse, wheel and key input into scrolling and
 * signals. A left press on an appointment is stored as a Press. Once the pointer passes the drag
 * distance, the press becomes a move. Each move builds a ghost copy of the layout holding only the
 * moved appointment, painted translucently on top. Release writes the change into the layout's
 * data and emits dragEnded or resizeEnded. A press held still for kLongPressMs asks for the menu
 * instead.
 */
#include "agenda/scheduler/scheduler_view.h"

#include "agenda/scheduler/scheduler_time.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/clock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QWheelEvent>

namespace {

// The theme's highlight colour: weekend shading and cell borders. Both are a faint step from the
// surface, so that weekends read as shaded and the grid lines still show through them.
QColor highlightColor()
{
    // The scheme is read on each call, so a theme change shows on the next paint without any
    // cached colour.
    return Theme::scheme().dark ? QColor::fromRgba(0x1FFFFFFF) : QColor::fromRgba(0x66BCBCBC);
}

bool isWeekend(const QDate &date)
{
    // Qt numbers Saturday 6 and Sunday 7.
    return date.dayOfWeek() >= 6;
}

} // namespace

SchedulerView::SchedulerView(QWidget *parent)
    : QWidget(parent), m_painter(&SchedulerView::paintDefaultAppointment)
{
    // Strong focus lets the arrow, page and Escape keys reach keyPressEvent after a click.
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held, which lets mouseMoveEvent switch to the resize
    // cursor on hover.
    setMouseTracking(true);
    setMinimumSize(320, 240);
    // qOverload picks the argument-less update() among QWidget's overloads.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    // Day names and hour labels follow the language.
    lang().listen(this, [this] { update(); });
    // The long press fires once per press. It is stopped when the press turns into a move or is
    // released.
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // The timer fires only while the press still rests unmoved on an appointment.
        if (!m_press || m_press->moving || m_press->hit.appointment < 0)
            return;
        const int index = m_press->hit.appointment;
        const QPoint global = mapToGlobal(m_press->pos.toPoint());
        // The press is dropped before the signal. The following release then finds no press and
        // goes to QWidget, so it is not also reported as a tap.
        m_press.reset();
        Q_EMIT menuRequested(index, global);
    });
}

void SchedulerView::setView(SchedulerViewType view, const QDate &date)
{
    m_layout.setView(view, date);
    // A pending press or ghost holds indexes and positions from the old view. It is discarded so a
    // release cannot apply them to the new one.
    m_press.reset();
    m_ghost.reset();
    update();
}

void SchedulerView::setData(const SchedulerDataSource &data)
{
    m_layout.setData(data);
    // Appointment indexes may change with new data, so an unfinished drag cannot continue.
    m_press.reset();
    m_ghost.reset();
    update();
}

void SchedulerView::setAppointmentPainter(AppointmentPainter painter)
{
    // An empty function restores the default look rather than leaving appointments unpainted.
    m_painter = painter ? std::move(painter) : AppointmentPainter(&SchedulerView::paintDefaultAppointment);
    update();
}

void SchedulerView::setResourcePainter(ResourcePainter painter)
{
    m_resourcePainter = std::move(painter);
    update();
}

void SchedulerView::scrollToHour(int hour)
{
    // Scroll is in pixels from midnight, so hour 9 becomes 9 * kHourHeight.
    m_layout.setScroll(hour * SchedulerLayout::kHourHeight);
    update();
}

void SchedulerView::paintDefaultAppointment(QPainter &painter, const QRectF &rect,
                                            const Appointment &appointment)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(appointment.color);
    painter.drawRoundedRect(rect, 5, 5);
    // Colours with lightness below 0.6 get white text, and lighter ones black.
    painter.setPen(appointment.color.lightnessF() < 0.6 ? Qt::white : Qt::black);
    // The subject is elided to the rectangle's width less the 4-pixel inset on each side.
    painter.drawText(
        rect.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
        painter.fontMetrics().elidedText(appointment.subject, Qt::ElideRight, int(rect.width() - 8)));
}

void SchedulerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout is given the new size before any paint uses it.
    m_layout.setSize(size());
    // The opening scroll is set only once, at the first non-zero height, so later resizes keep the
    // user's scroll.
    if (!m_scrolledOnce && height() > 0) {
        m_scrolledOnce = true;
        // The working day in sight, its first label clear of the all-day area.
        m_layout.setScroll(8 * SchedulerLayout::kHourHeight - 12);
    }
}

void SchedulerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme &scheme = Theme::scheme();
    painter.fillRect(rect(), scheme.surface);
    // Time-grid views go to paintTimeGrid. Of the rest, the month gets its cells and the remaining
    // view gets the timeline.
    if (m_layout.isTimeGrid())
        paintTimeGrid(painter);
    else if (m_layout.view() == SchedulerViewType::month)
        paintMonth(painter);
    else
        paintTimeline(painter);
    // The ghost is painted last at 60% opacity, over the real appointments and the headers.
    if (m_ghost)
        paintAppointments(painter, *m_ghost, 0.6);
}

void SchedulerView::paintDayNames(QPainter &painter)
{
    const ColorScheme &scheme = Theme::scheme();
    const QLocale locale;
    const QDate today = Clock::today();
    QFont small = font();
    small.setPointSizeF(8.5);
    QFont big = font();
    big.setPointSizeF(13);
    const bool month = m_layout.view() == SchedulerViewType::month;
    const bool timeline = m_layout.view() == SchedulerViewType::timelineWeek;
    if (timeline) {
        // The timeline's day names are larger ("EEE" and "d" at 12 points).
        small.setPointSizeF(12);
        big.setPointSizeF(12);
        big.setBold(true);
    }
    // The month holds 42 dates but shows only seven weekday headers.
    const int columns = month ? 7 : int(m_layout.dates().size());
    for (int column = 0; column < columns; ++column) {
        // In the month, the first seven dates run Monday to Sunday, one for each header column.
        const QDate date = m_layout.dates()[column];
        const QRectF cell = m_layout.columnRect(column);
        const QRectF header(cell.left(), 0, cell.width(), m_layout.dayNamesRect().height());
        const QString name = locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        painter.setFont(small);
        // A month header stands for a weekday, not a date, so it is never marked as today.
        const bool isToday = !month && date == today;
        painter.setPen(isToday ? scheme.primary : scheme.onSurfaceVariant);
        if (month) {
            painter.drawText(header, Qt::AlignCenter, name);
            continue;
        }
        // The name fills the header's upper half, bottom-aligned. The day number fills the lower
        // half, top-aligned.
        painter.drawText(header.adjusted(0, 2, 0, -header.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
                         name);
        painter.setFont(big);
        painter.setPen(isToday ? scheme.primary : scheme.onSurface);
        painter.drawText(header.adjusted(0, header.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(date.day()));
    }
    // The emptiness check guards the call to first() below.
    if (timeline && !m_layout.dates().isEmpty()) {
        // The week number over the resources' column.
        QFont weekFont = font();
        weekFont.setPointSizeF(10);
        weekFont.setBold(true);
        painter.setFont(weekFont);
        const QRectF corner(0, 0, SchedulerLayout::kResourceWidth, m_layout.dayNamesRect().height());
        // The badge is 44 by 24 pixels, centred in the corner. A radius of 12 gives it fully round
        // ends.
        const QRectF badge(corner.center().x() - 22, corner.center().y() - 12, 44, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlightColor());
        painter.drawRoundedRect(badge, 12, 12);
        painter.setPen(scheme.onSurface);
        // The week number is that of the first shown date, which is the Monday from weekStart.
        painter.drawText(badge, Qt::AlignCenter, QString::number(m_layout.dates().first().weekNumber()));
    }
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.drawLine(QPointF(0, m_layout.dayNamesRect().bottom()),
                     QPointF(width(), m_layout.dayNamesRect().bottom()));
}

void SchedulerView::paintTimeGrid(QPainter &painter)
{
    const ColorScheme &scheme = Theme::scheme();
    const QRectF body = m_layout.bodyRect();
    const QLocale locale;
    painter.save();
    // Clipping to the body keeps rows scrolled above it from drawing over the day names and the
    // all-day area.
    painter.setClipRect(QRectF(0, body.top(), width(), body.height()));
    for (int column = 0; column < m_layout.dates().size(); ++column) {
        if (isWeekend(m_layout.dates()[column]))
            painter.fillRect(m_layout.columnRect(column), highlightColor());
    }
    QFont small = font();
    small.setPointSizeF(8);
    painter.setFont(small);
    // Every hour gets a line. Hour 0 gets no label because it sits at the very top of the scrolled
    // grid.
    for (int hour = 0; hour < 24; ++hour) {
        const qreal y = m_layout.yForTime(QTime(hour, 0));
        painter.setPen(QPen(scheme.outlineVariant, 0.5));
        painter.drawLine(QPointF(SchedulerLayout::kRulerWidth, y), QPointF(width(), y));
        if (hour == 0)
            continue;
        painter.setPen(scheme.onSurfaceVariant);
        painter.drawText(QRectF(0, y - 8, SchedulerLayout::kRulerWidth - 6, 16),
                         Qt::AlignRight | Qt::AlignVCenter,
                         locale.toString(QTime(hour, 0), QStringLiteral("h AP")));
    }
    painter.setPen(QPen(scheme.outlineVariant, 0.5));
    for (int column = 0; column < m_layout.dates().size(); ++column) {
        const qreal x = m_layout.columnRect(column).left();
        painter.drawLine(QPointF(x, body.top()), QPointF(x, body.bottom()));
    }
    // The current time on today's column.
    const QDateTime now = Clock::now();
    // indexOf gives -1 when today is not among the shown dates, and then no line is drawn.
    const int today = int(m_layout.dates().indexOf(now.date()));
    if (today >= 0) {
        const QRectF column = m_layout.columnRect(today);
        const qreal y = m_layout.yForTime(now.time());
        painter.setPen(QPen(scheme.error, 1.5));
        painter.drawLine(QPointF(column.left(), y), QPointF(column.right(), y));
    }
    painter.restore();

    // The all-day area stays above the scrolled grid.
    const QRectF allDay = m_layout.allDayRect();
    // The surface fill lays a plain background under the all-day strip before its weekend shading
    // is redrawn.
    painter.fillRect(QRectF(0, allDay.top(), width(), allDay.height()), Theme::scheme().surface);
    for (int column = 0; column < m_layout.dates().size(); ++column) {
        const QRectF c = m_layout.columnRect(column);
        if (isWeekend(m_layout.dates()[column]))
            painter.fillRect(QRectF(c.left(), allDay.top(), c.width(), allDay.height()), highlightColor());
    }
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.drawLine(QPointF(0, allDay.bottom()), QPointF(width(), allDay.bottom()));
    painter.save();
    painter.setClipRect(QRectF(0, body.top(), width(), body.height()));
    // Timed appointments are clipped to the body so they cannot scroll over the strip or the
    // headers.
    paintAppointments(painter, m_layout, 1.0, Part::grid);
    painter.restore();
    // All-day appointments are drawn afterwards without the body clip, inside the strip.
    paintAppointments(painter, m_layout, 1.0, Part::allDayArea);
    // Day names come last and cover anything that reaches the header band.
    paintDayNames(painter);
}

void SchedulerView::paintMonth(QPainter &painter)
{
    const ColorScheme &scheme = Theme::scheme();
    // The grid starts at most six days before the 1st, so index 14 always falls between the 9th
    // and the 15th of the shown month.
    const QDate shownMonth = m_layout.dates()[14];
    const QDate today = Clock::today();
    QFont dayFont = font();
    dayFont.setPointSizeF(9);
    for (int index = 0; index < 42; ++index) {
        const QDate date = m_layout.dates()[index];
        const QRectF cell = m_layout.monthCellRect(index);
        // Weekday cells get a transparent fill, so only weekends are shaded. Every cell gets the
        // thin border.
        painter.fillRect(cell, isWeekend(date) ? highlightColor() : Qt::transparent);
        painter.setPen(QPen(highlightColor(), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell);
        painter.setFont(dayFont);
        const QRectF number(cell.left(), cell.top() + 2, cell.width(), SchedulerLayout::kMonthDateHeight - 4);
        if (date == today) {
            // The today circle's diameter equals the number row's height, and it is centred on the
            // cell.
            const qreal d = number.height();
            painter.setPen(Qt::NoPen);
            painter.setBrush(scheme.primary);
            painter.drawEllipse(QRectF(number.center().x() - d / 2, number.top(), d, d));
            painter.setPen(scheme.onPrimary);
        } else {
            // Days from the neighbouring months are drawn in the weaker outline colour.
            painter.setPen(date.month() == shownMonth.month() ? scheme.onSurface : scheme.outline);
        }
        painter.drawText(number, Qt::AlignCenter, QString::number(date.day()));
    }
    // The appointments are drawn before the "+N" marks, so the marks stay on top.
    paintAppointments(painter, m_layout, 1.0);
    QFont moreFont = font();
    moreFont.setPointSizeF(8);
    moreFont.setBold(true);
    painter.setFont(moreFont);
    painter.setPen(scheme.primary);
    // Each mark gives the count of a day's appointments that had no room.
    for (const SchedulerLayout::More &more : m_layout.moreMarks())
        painter.drawText(more.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("+%1").arg(more.hidden));
    paintDayNames(painter);
}

void SchedulerView::paintTimeline(QPainter &painter)
{
    const ColorScheme &scheme = Theme::scheme();
    const QRectF body = m_layout.bodyRect();
    painter.save();
    painter.setClipRect(QRectF(0, body.top(), width(), body.height()));
    for (int column = 0; column < m_layout.dates().size(); ++column) {
        const QRectF c = m_layout.columnRect(column);
        if (isWeekend(m_layout.dates()[column]))
            painter.fillRect(c, highlightColor());
        painter.setPen(QPen(scheme.outlineVariant, 0.5));
        painter.drawLine(c.topLeft(), c.bottomLeft());
    }
    // Rows are laid out top-down, so the loop stops at the first row that starts below the widget.
    for (int row = 0; row < data().resources.size(); ++row) {
        const QRectF band = m_layout.rowRect(row);
        if (band.top() > height())
            break;
        painter.setPen(QPen(scheme.outlineVariant, 0.5));
        painter.drawLine(band.bottomLeft(), band.bottomRight());
        const QRectF header(0, band.top(), SchedulerLayout::kResourceWidth, band.height());
        // A resource painter, when set, draws the whole row header. Otherwise the display name is
        // centred and wrapped.
        if (m_resourcePainter) {
            m_resourcePainter(painter, header, data().resources[row]);
        } else {
            painter.setPen(scheme.onSurface);
            painter.drawText(header.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap,
                             data().resources[row].displayName);
        }
    }
    paintAppointments(painter, m_layout, 1.0);
    painter.restore();
    paintDayNames(painter);
}

void SchedulerView::paintAppointments(QPainter &painter, const SchedulerLayout &layout, qreal opacity,
                                      Part part)
{
    // Pieces placed entirely outside the widget are skipped without calling the painter.
    const QRectF visible(QPointF(0, 0), size());
    painter.save();
    painter.setOpacity(opacity);
    const auto &appointments = layout.data().appointments;
    for (const SchedulerLayout::Placed &placed : layout.placed()) {
        // The allDayArea part keeps only pieces flagged for the strip. The grid part keeps only
        // the others. The all part keeps both.
        if (!placed.rect.intersects(visible) || (part == Part::allDayArea && !placed.inAllDayArea) ||
            (part == Part::grid && placed.inAllDayArea))
            continue;
        painter.save();
        // Intersecting the clip keeps a replacement painter from drawing outside the piece's
        // rectangle.
        painter.setClipRect(placed.rect, Qt::IntersectClip);
        // placed.index refers to the given layout's own data. For the ghost, that data holds only
        // the moved appointment.
        m_painter(painter, placed.rect, appointments[placed.index]);
        painter.restore();
    }
    painter.restore();
}

void SchedulerView::wheelEvent(QWheelEvent *event)
{
    // With nothing to scroll, the wheel goes to the parent, so an enclosing scroll area can use
    // it.
    if (m_layout.maxScroll() <= 0)
        return QWidget::wheelEvent(event);
    // Touchpads report pixels and are used as given. A wheel notch is 120 angle units and moves
    // one hour. One notch down gives -120, which becomes +kHourHeight.
    const qreal step = event->pixelDelta().isNull()
                           ? -event->angleDelta().y() / 120.0 * SchedulerLayout::kHourHeight
                           : -event->pixelDelta().y();
    m_layout.setScroll(m_layout.scroll() + step);
    update();
    event->accept();
}

void SchedulerView::keyPressEvent(QKeyEvent *event)
{
    // Page Up and Page Down move by the body's visible height.
    const qreal page = m_layout.bodyRect().height();
    qreal step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        step = -SchedulerLayout::kHourHeight;
        break;
    case Qt::Key_Down:
        step = SchedulerLayout::kHourHeight;
        break;
    case Qt::Key_PageUp:
        step = -page;
        break;
    case Qt::Key_PageDown:
        step = page;
        break;
    case Qt::Key_Escape:
        // Escape cancels a press or a drag in progress, without emitting any signal.
        if (m_press) {
            m_press.reset();
            m_ghost.reset();
            update();
            return;
        }
        // With nothing to cancel, Escape goes to QWidget like any other unhandled key.
        [[fallthrough]];
    default:
        return QWidget::keyPressEvent(event);
    }
    m_layout.setScroll(m_layout.scroll() + step);
    update();
}

void SchedulerView::mousePressEvent(QMouseEvent *event)
{
    // A right press asks for the menu at once, even if the press is not on an appointment.
    // contextMenuEvent then ignores the mouse's menu event.
    if (event->button() == Qt::RightButton) {
        const SchedulerLayout::Hit hit = m_layout.hitAt(event->position());
        if (hit.appointment >= 0)
            Q_EMIT menuRequested(hit.appointment, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    Press press{event->position(), m_layout.hitAt(event->position())};
    if (press.hit.appointment >= 0) {
        // grab is the distance from the piece's top to the press. dropStart uses it to keep the
        // bar under the pointer at the same offset. It stays 0 if no placed piece of the
        // appointment contains the point.
        for (const SchedulerLayout::Placed &placed : m_layout.placed()) {
            if (placed.index == press.hit.appointment && placed.rect.contains(event->position())) {
                press.grab = event->position().y() - placed.rect.top();
                break;
            }
        }
    }
    m_press = press;
    // Only a press on an appointment can become a long press.
    if (press.hit.appointment >= 0)
        m_longPress.start();
}

void SchedulerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click as this event, so it runs as an ordinary press.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_press)
        m_press->secondClick = true;
}

std::optional<Appointment> SchedulerView::moved(const QPointF &pos) const
{
    // This needs a live press on an appointment. Both mouseMoveEvent and mouseReleaseEvent check
    // this before calling.
    const Appointment &original = data().appointments[m_press->hit.appointment];
    Appointment appointment = original;
    if (m_press->hit.onResizeEdge) {
        // A resize changes only the end. The start and the rows stay as they were.
        appointment.end = m_layout.resizeEnd(pos, original);
    } else {
        const QDateTime start = m_layout.dropStart(pos, m_press->grab, original, m_press->hit.date);
        // An invalid start means there is no place to drop, so no ghost is shown and no drop
        // happens.
        if (!start.isValid())
            return std::nullopt;
        appointment.start = start;
        // The length is kept in milliseconds. A 90-minute appointment dropped at 14:00 ends at
        // 15:30.
        appointment.end = start.addMSecs(original.start.msecsTo(original.end));
        // A timeline drop on another row moves the appointment from the row it was taken from.
        const SchedulerLayout::Hit target = m_layout.hitAt(pos);
        if (m_layout.view() == SchedulerViewType::timelineWeek && target.row >= 0 &&
            target.row != m_press->hit.row) {
            // A press outside any row gives an empty source id, which is passed as is to
            // droppedResourceIds.
            const QString from = m_press->hit.row >= 0 ? data().resources[m_press->hit.row].id : QString();
            appointment.resourceIds = SchedulerLayout::droppedResourceIds(appointment.resourceIds, from,
                                                                          data().resources[target.row].id);
        }
    }
    return appointment;
}

void SchedulerView::mouseMoveEvent(QMouseEvent *event)
{
    // With no press, moves only update the cursor over resize edges.
    if (!m_press) {
        const SchedulerLayout::Hit hit = m_layout.hitAt(event->position());
        const bool timeline = m_layout.view() == SchedulerViewType::timelineWeek;
        // The timeline resizes along the horizontal time axis. The time grid resizes vertically.
        setCursor(!hit.onResizeEdge ? Qt::ArrowCursor : timeline ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        return;
    }
    // A press on empty space never drags. A move without the left button held does nothing.
    if (m_press->hit.appointment < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    // The press stays a possible tap until it travels the platform's drag distance, measured as
    // Manhattan length.
    if (!m_press->moving &&
        (event->position() - m_press->pos).manhattanLength() < QApplication::startDragDistance())
        return;
    // In a view that is neither the time grid nor the timeline, a resize edge never starts a move.
    // Its release is then reported as a tap.
    if (!m_press->moving && m_press->hit.onResizeEdge && !m_layout.isTimeGrid() &&
        m_layout.view() != SchedulerViewType::timelineWeek)
        return;
    m_press->moving = true;
    // Once moving, the press can no longer become a long press.
    m_longPress.stop();
    const std::optional<Appointment> appointment = moved(event->position());
    if (!appointment) {
        m_ghost.reset();
    } else {
        // The ghost copies the layout's view, size and scroll, and swaps in data with only the
        // moved appointment. It is therefore placed exactly as the real layout would place it.
        m_ghost = m_layout;
        m_ghost->setData({{*appointment}, data().resources});
    }
    update();
}

void SchedulerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_press)
        return QWidget::mouseReleaseEvent(event);
    m_longPress.stop();
    // The press is copied because moved() reads m_press, so the drop is computed before the press
    // is reset.
    const Press press = *m_press;
    const std::optional<Appointment> appointment = press.moving ? moved(event->position()) : std::nullopt;
    m_press.reset();
    m_ghost.reset();
    update();
    // A press that never moved is a tap. This includes a held press whose long press has already
    // fired, since that reset m_press and sends the release to QWidget.
    if (!press.moving) {
        // The first click of the pair has been answered already.
        if (press.secondClick)
            return;
        // A tap on a day's "+N" mark reports only the date.
        if (press.hit.area == SchedulerLayout::Area::more)
            Q_EMIT moreTapped(press.hit.date);
        else
            Q_EMIT tapped(press.hit);
        return;
    }
    if (!appointment)
        return;
    const Appointment &original = data().appointments[press.hit.appointment];
    // A drop back on the same times and rows emits nothing.
    if (appointment->start == original.start && appointment->end == original.end &&
        appointment->resourceIds == original.resourceIds)
        return;
    SchedulerDataSource changed = data();
    changed.appointments[press.hit.appointment] = *appointment;
    // The layout takes the changed copy before the signal, so handlers already see the appointment
    // at its new place.
    m_layout.setData(changed);
    if (press.hit.onResizeEdge)
        Q_EMIT resizeEnded(*appointment);
    else
        Q_EMIT dragEnded(*appointment);
}

void SchedulerView::contextMenuEvent(QContextMenuEvent *event)
{
    // Right clicks are answered on the press; this is the keyboard's menu key.
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    // Only the menu key and other non-mouse reasons arrive here. The hit uses the event's widget
    // position.
    const SchedulerLayout::Hit hit = m_layout.hitAt(event->pos());
    if (hit.appointment >= 0)
        Q_EMIT menuRequested(hit.appointment, event->globalPos());
}
