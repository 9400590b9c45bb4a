/*
 * A month stepper: two arrow buttons around the month and year of the displayed month. Nothing is
 * computed until the first show, which picks the start date. The first paint after that reports
 * the date once, deferred. Each arrow press moves the displayed month, selects its first day at
 * midnight, retitles and reports at once. Theme and language changes re-render the arrows and the
 * title.
 */
#include "shell/controls/custom_date_time_line.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {

// A flat 40-pixel button with a 24-pixel symbol in the theme's on-surface colour.
QToolButton *arrowButton(char32_t icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(MaterialIcons::icon(icon, Theme::scheme().onSurface, 24));
    return button;
}

} // namespace

CustomDateTimeLine::CustomDateTimeLine(DateChange onDateChange, std::optional<QDateTime> initialDate,
                                       QWidget *parent)
    : QWidget(parent), m_onDateChange(std::move(onDateChange)), m_initialDate(std::move(initialDate)),
      m_previous(arrowButton(Glyph::ChevronLeft, this)), m_title(new QLabel(this)),
      m_next(arrowButton(Glyph::ChevronRight, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_previous);
    row->addWidget(m_title, 1);
    row->addWidget(m_next);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setMinimumWidth(140);
    connect(m_previous, &QToolButton::clicked, this, &CustomDateTimeLine::previousMonth);
    connect(m_next, &QToolButton::clicked, this, &CustomDateTimeLine::nextMonth);
    // The symbols were drawn in the colour of the moment, so a theme change draws them again.
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        m_previous->setIcon(MaterialIcons::icon(Glyph::ChevronLeft, Theme::scheme().onSurface, 24));
        m_next->setIcon(MaterialIcons::icon(Glyph::ChevronRight, Theme::scheme().onSurface, 24));
    });
    lang().listen(this, [this] {
        // Before the first show there is no displayed month to name.
        if (m_started)
            updateTitle();
    });
}

QString CustomDateTimeLine::title() const
{
    return m_title->text();
}

void CustomDateTimeLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The start date is taken at the first show, not at construction, so "today" is the day the
    // control first appears.
    m_selectedDate = m_initialDate ? *m_initialDate : QDateTime(Clock::today(), QTime(0, 0));
    const QDate day = m_selectedDate.date();
    // The displayed month always starts on day 1, so adding months never has to shorten a day. For
    // example, 31 January is shown as 1 January, and one step forward gives 1 February.
    m_displayDate = QDate(day.year(), day.month(), 1);
    updateTitle();
}

void CustomDateTimeLine::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_reported || !m_started)
        return;
    // The first report waits for the first frame, so a caller's reaction never delays it.
    m_reported = true;
    // Posted to the event loop, so it runs after this paint has finished.
    QTimer::singleShot(0, this, [this] {
        if (m_onDateChange)
            m_onDateChange(m_selectedDate);
    });
}

void CustomDateTimeLine::previousMonth()
{
    moveMonths(-1);
}

void CustomDateTimeLine::nextMonth()
{
    moveMonths(1);
}

void CustomDateTimeLine::moveMonths(int months)
{
    // Presses before the first show are ignored, since no month is displayed yet.
    if (!m_started)
        return;
    m_displayDate = m_displayDate.addMonths(months);
    // A step drops the day of the start date: starting on 15 March, "next" selects 1 April at
    // 00:00.
    m_selectedDate = QDateTime(m_displayDate, QTime(0, 0));
    updateTitle();
    // Unlike the first report, this one is immediate.
    if (m_onDateChange)
        m_onDateChange(m_selectedDate);
}

void CustomDateTimeLine::updateTitle()
{
    m_title->setText(Formating().formatMonthYear(m_displayDate));
}
