/*
 * Shows a year between two arrow buttons in a centred plain-text label. Each arrow computes 1
 * January of the neighbouring year from m_date and hands it to m_onChanged, but does not change
 * m_date. The label moves only when the owner calls setDate. The arrows are repainted whenever the
 * theme changes.
 */
#include "dashboard/year_navigator.h"

#include "dashboard/navigator_arrow.h"
#include "shell/style/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

YearNavigator::YearNavigator(QDateTime date, std::function<void(const QDateTime &)> onChanged,
                             QWidget *parent)
    : QWidget(parent), m_date(std::move(date)), m_onChanged(std::move(onChanged)),
      m_previous(NavigatorArrow::make(NavigatorArrow::kLeft, QStringLiteral("previousYear"), this)),
      m_year(new QLabel(this)),
      m_next(NavigatorArrow::make(NavigatorArrow::kRight, QStringLiteral("nextYear"), this))
{
    setObjectName(QStringLiteral("YearNavigator"));
    m_year->setObjectName(QStringLiteral("yearText"));
    m_year->setTextFormat(Qt::PlainText);
    m_year->setAlignment(Qt::AlignCenter);
    // Room for any four-digit year, so that the arrows stay in place.
    m_year->setMinimumWidth(m_year->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_previous);
    row->addWidget(m_year, 1);
    row->addWidget(m_next);

    // Since m_date is not advanced here, two clicks before setDate arrives both ask for the same
    // year. For example, two clicks on 2024 give 2023 twice.
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged(startOfYear(m_date.date().year() - 1));
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged(startOfYear(m_date.date().year() + 1));
    });
    // Fills the label from the constructor's date.
    setDate(m_date);
    NavigatorArrow::paint({m_previous, m_next});
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        NavigatorArrow::paint({m_previous, m_next});
    });
}

void YearNavigator::setDate(const QDateTime &date)
{
    m_date = date;
    m_year->setText(QString::number(m_date.date().year()));
}

QString YearNavigator::yearText() const
{
    return m_year->text();
}

QDateTime YearNavigator::startOfYear(int year)
{
    // startOfDay gives local midnight in that day's own offset; startOfYear(2025) is 1 January
    // 2025, 00:00 local time.
    return QDate(year, 1, 1).startOfDay();
}
