/*
 * Shows one day between previous and next arrows. The arrows do not move the date themselves: they
 * pass the neighbouring day to onChanged, and the owner calls setDate to show it. The texts and
 * arrow colours are reapplied on theme and language changes.
 */
#include "dashboard/day_navigator.h"

#include "dashboard/navigator_arrow.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

DayNavigator::DayNavigator(QDateTime date, std::function<void(const QDateTime &)> onChanged, QWidget *parent)
    : QWidget(parent), m_date(std::move(date)), m_onChanged(std::move(onChanged)),
      m_previous(NavigatorArrow::make(NavigatorArrow::kLeft, QStringLiteral("previousDay"), this)),
      m_day(new QLabel(this)),
      m_next(NavigatorArrow::make(NavigatorArrow::kRight, QStringLiteral("nextDay"), this))
{
    setObjectName(QStringLiteral("DayNavigator"));
    m_day->setObjectName(QStringLiteral("dayText"));
    m_day->setTextFormat(Qt::PlainText);
    m_day->setAlignment(Qt::AlignCenter);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_previous);
    row->addWidget(m_day, 1);
    row->addWidget(m_next);

    connect(m_previous, &QToolButton::clicked, this, [this] {
        // Without a callback the arrows do nothing.
        if (m_onChanged)
            m_onChanged(stepDays(m_date, -1));
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged(stepDays(m_date, 1));
    });
    applyTexts();
    connect(&Theme::instance(), &Theme::changed, this, &DayNavigator::applyTexts);
    lang().listen(this, [this] { applyTexts(); });
}

void DayNavigator::setDate(const QDateTime &date)
{
    m_date = date;
    applyTexts();
}

QString DayNavigator::dayText() const
{
    return m_day->text();
}

QDateTime DayNavigator::stepDays(const QDateTime &date, int days)
{
    // addDays keeps the time of day and crosses month and year ends; for example, 31 December plus
    // one gives 1 January.
    return date.addDays(days);
}

void DayNavigator::applyTexts()
{
    NavigatorArrow::paint({m_previous, m_next});
    m_day->setText(Formating().formatDayMonthYear(m_date.date()));
    // The widest day of the year keeps the arrows in place from day to day.
    m_day->setMinimumWidth(
        m_day->fontMetrics().horizontalAdvance(Formating().formatDayMonthYear(QDate(2024, 9, 28))) + 8);
}
