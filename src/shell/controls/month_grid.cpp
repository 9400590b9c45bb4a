/*
 * Paints one month as a Monday-first grid and maps mouse points and arrow keys back to days.
 * m_first, the 1st of the shown month, drives everything: weekCount and firstShown derive the rows
 * from it, and gridRect, slotRect and cellIn turn a row and column into a slot and its centred
 * square, which cellRect and dayAt use in both directions. The owner's DayLook is asked on every
 * paint for each in-month day not drawn as today, and again on each tap.
 */
#include "shell/controls/month_grid.h"

#include "shell/controls/material_icons.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/glyphs.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kHeaderHeight = 28;
constexpr int kGap = 3; // around each cell
// Each row is a cell plus a gap above and below: 45 + 2 × 3 = 51.
constexpr int kRowHeight = MonthGrid::kCell + 2 * kGap;

const QColor kGrey(0x9E, 0x9E, 0x9E);

} // namespace

MonthGrid::MonthGrid(Mode mode, DayLook dayLook, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_dayLook(std::move(dayLook))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMonth(Clock::today());
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    lang().listen(this, [this] { update(); });
}

void MonthGrid::setMonth(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    // Another day of the same month changes nothing and keeps the focused day; a new month resets
    // focus to its 1st and asks for a new height, as the week count may change.
    if (first == m_first)
        return;
    m_first = first;
    m_focusDay = first;
    updateGeometry();
    update();
}

void MonthGrid::setTapsEnabled(bool enabled)
{
    m_tapsEnabled = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

int MonthGrid::weekCount() const
{
    // Monday is 1, so leading counts the days before the 1st; e.g. a 31-day month starting on a
    // Sunday gives (6 + 31 + 6) / 7 = 6 weeks, and a 28-day February starting on a Monday gives 4.
    const int leading = m_first.dayOfWeek() - 1;
    return (leading + m_first.daysInMonth() + 6) / 7;
}

QDate MonthGrid::firstShown() const
{
    // The Monday on or before the 1st; e.g. a 1st on a Wednesday (3) steps back 2 days.
    return m_first.addDays(1 - m_first.dayOfWeek());
}

QSize MonthGrid::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

QSize MonthGrid::minimumSizeHint() const
{
    // Seven columns of the least cell and its gaps: 7 × (36 + 6) = 294.
    const int width = 7 * (kMinCell + 2 * kGap);
    return {width, heightForWidth(width)};
}

int MonthGrid::heightForWidth(int) const
{
    // The height depends only on the week count: 28 + 6 × 51 = 334 for six weeks.
    return kHeaderHeight + weekCount() * kRowHeight;
}

QRect MonthGrid::gridRect() const
{
    // The grid is capped at 430 and centred; e.g. a 500-wide widget puts it at x = 35.
    const int width = qMin(this->width(), kMaxWidth);
    return {(this->width() - width) / 2, 0, width, kHeaderHeight + weekCount() * kRowHeight};
}

QRectF MonthGrid::slotRect(int row, int column) const
{
    const QRect grid = gridRect();
    const qreal columnWidth = grid.width() / 7.0;
    return {grid.left() + column * columnWidth, qreal(kHeaderHeight + row * kRowHeight), columnWidth,
            qreal(kRowHeight)};
}

qreal MonthGrid::cellSize() const
{
    // The column width less its gaps, held between 36 and 45; e.g. 294 wide gives 42 − 6 = 36, and
    // anything from 357 up gives 45.
    return qBound(qreal(kMinCell), gridRect().width() / 7.0 - 2 * kGap, qreal(kCell));
}

QRectF MonthGrid::cellIn(const QRectF &slot) const
{
    const qreal size = cellSize();
    return {slot.center().x() - size / 2, slot.center().y() - size / 2, size, size};
}

QRect MonthGrid::cellRect(const QDate &day) const
{
    if (day.year() != m_first.year() || day.month() != m_first.month())
        return {};
    const int index = int(firstShown().daysTo(day));
    const QRectF slot = slotRect(index / 7, index % 7);
    return cellIn(slot).toRect();
}

QDate MonthGrid::dayAt(const QPoint &point) const
{
    const QRect grid = gridRect();
    // Points above the first row or outside the capped grid hit no day.
    if (!grid.contains(point) || point.y() < kHeaderHeight)
        return {};
    const int row = (point.y() - kHeaderHeight) / kRowHeight;
    const int column = qBound(0, int((point.x() - grid.left()) / (grid.width() / 7.0)), 6);
    const QDate day = firstShown().addDays(row * 7 + column);
    // A point in the gaps around a square, or on a day of a neighbouring month (whose cellRect is
    // empty), yields no day.
    return cellRect(day).contains(point) ? day : QDate();
}

void MonthGrid::tap(const QDate &day)
{
    // A missing DayLook makes every day untappable.
    if (!m_tapsEnabled || !day.isValid() || !m_dayLook || !m_dayLook(day).tappable)
        return;
    Q_EMIT dayTapped(day);
}

void MonthGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QDate day = dayAt(event->position().toPoint());
    if (day.isValid()) {
        // A click moves keyboard focus to the day even when taps are off or the day is not
        // tappable.
        m_focusDay = day;
        update();
    }
    tap(day);
}

void MonthGrid::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tap(m_focusDay);
        return;
    default:
        // Other keys go to the base class, which lets them pass on to the parent.
        return QWidget::keyPressEvent(event);
    }
    const QDate next = m_focusDay.addDays(step);
    // A step out of the shown month is dropped: the arrows never change the month.
    if (next.month() == m_first.month() && next.year() == m_first.year()) {
        m_focusDay = next;
        update();
    }
}

void MonthGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Weekday names follow the stored language, not the widget's locale.
    const QLocale locale(settings().language());
    QFont small = font();
    small.setPixelSize(12);
    painter.setFont(small);
    for (int column = 0; column < 7; ++column) {
        const int weekday = column + 1;
        const QRectF slot = slotRect(0, column);
        const bool weekend = weekday >= Qt::Saturday;
        painter.setPen(
            palette().color(weekend ? QPalette::Disabled : QPalette::Normal, QPalette::WindowText));
        painter.drawText(QRectF(slot.left(), 0, slot.width(), kHeaderHeight), Qt::AlignCenter,
                         locale.dayName(weekday, QLocale::ShortFormat));
    }
    const QDate first = firstShown();
    for (int index = 0; index < weekCount() * 7; ++index)
        paintDay(painter, first.addDays(index), slotRect(index / 7, index % 7));
}

void MonthGrid::paintDay(QPainter &painter, const QDate &day, const QRectF &slot)
{
    const QRectF cell = cellIn(slot);
    const QColor text = palette().color(QPalette::WindowText);
    QFont number = font();
    number.setPixelSize(m_mode == Mode::picking ? 18 : 16);
    const bool inMonth = day.month() == m_first.month();
    if (!inMonth) {
        // In picking mode neighbouring days are left blank; in calendar mode they show only a
        // greyed number, with no box.
        if (m_mode == Mode::picking)
            return;
        painter.setFont(number);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        return;
    }

    // Inset by half a pixel so the 1-pixel border falls on whole pixels.
    const QRectF box = cell.adjusted(0.5, 0.5, -0.5, -0.5);
    // Today's highlight in calendar mode replaces the owner's look entirely, so its fill and marks
    // are not drawn.
    if (m_mode == Mode::calendar && day == Clock::today()) {
        const ColorScheme &scheme = Theme::scheme();
        painter.setPen(QPen(scheme.primary, 1));
        painter.setBrush(scheme.primaryContainer);
        painter.drawRoundedRect(box, kRadius, kRadius);
        painter.setFont(number);
        painter.setPen(scheme.onPrimaryContainer);
        painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
    } else {
        const MonthGridDay look = m_dayLook ? m_dayLook(day) : MonthGridDay{};
        QPen border(withAlpha(kGrey, m_mode == Mode::calendar ? 0.5 : 0.3), 1);
        QBrush fill(Qt::transparent);
        if (look.fill == MonthGridDay::Fill::taken) {
            border.setColor(withAlpha(kGrey, 0.5));
            fill = withAlpha(kGrey, 25 / 255.0);
        } else if (look.fill == MonthGridDay::Fill::selected) {
            border.setColor(MaterialColor::Blue);
            fill = withAlpha(MaterialColor::Blue, 0.2);
        }
        painter.setPen(border);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, kRadius, kRadius);
        painter.setFont(number);
        painter.setPen(text);
        const QFontMetricsF metrics(number);
        if (look.marks.isEmpty()) {
            painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        } else {
            const qreal markHeight = m_mode == Mode::picking ? 16 : 8;
            // The number, a 2-pixel gap and the mark row are centred as one block in the cell.
            const qreal top = cell.top() + (cell.height() - metrics.height() - 2 - markHeight) / 2;
            painter.drawText(QRectF(cell.left(), top, cell.width(), metrics.height()), Qt::AlignCenter,
                             QString::number(day.day()));
            paintMarks(painter, look.marks,
                       QRectF(cell.left(), top + metrics.height() + 2, cell.width(), markHeight));
        }
    }
    // The focus ring lies 2 pixels outside the square, its radius grown to match, and is drawn
    // only while the widget has focus.
    if (hasFocus() && day == m_focusDay) {
        painter.setPen(QPen(Theme::scheme().primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cell.adjusted(-2, -2, 2, 2), kRadius + 2, kRadius + 2);
    }
}

// Picking: timer icons of 10 in boxes of 16. Calendar: timer icons of 8, 2 apart; dots of 6.
void MonthGrid::paintMarks(QPainter &painter, const QList<MonthGridDay::Mark> &marks, const QRectF &row)
{
    const bool picking = m_mode == Mode::picking;
    const qreal box = picking ? 16 : 8;
    const qreal gap = picking ? 0 : 2;
    // Marks are centred as a run; e.g. three calendar marks take 3 × 8 + 2 × 2 = 28 pixels,
    // starting 14 left of centre.
    const qreal width = marks.size() * box + (marks.size() - 1) * gap;
    qreal left = row.center().x() - width / 2;
    const QFont iconFont = MaterialIcons::font(picking ? 10 : 8);
    for (const MonthGridDay::Mark &mark : marks) {
        const QRectF place(left, row.top(), box, row.height());
        if (mark.shape == MonthGridDay::MarkShape::dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(mark.colour);
            painter.drawEllipse(QRectF(place.center().x() - 3, place.center().y() - 3, 6, 6));
        } else {
            painter.setFont(iconFont);
            painter.setPen(mark.colour);
            painter.drawText(place, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Timer));
        }
        left += box + gap;
    }
}
