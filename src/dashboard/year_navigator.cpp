#include "dashboard/year_navigator.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr char32_t kChevronLeft = 0xE5CB;
constexpr char32_t kChevronRight = 0xE5CC;

QToolButton *arrowButton(char32_t icon, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    button->setProperty("glyph", int(icon));
    return button;
}

} // namespace

YearNavigator::YearNavigator(QDateTime date, std::function<void(const QDateTime &)> onChanged,
                             QWidget *parent)
    : QWidget(parent), m_date(std::move(date)), m_onChanged(std::move(onChanged)),
      m_previous(arrowButton(kChevronLeft, QStringLiteral("previousYear"), this)), m_year(new QLabel(this)),
      m_next(arrowButton(kChevronRight, QStringLiteral("nextYear"), this))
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

    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged(startOfYear(m_date.date().year() - 1));
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged(startOfYear(m_date.date().year() + 1));
    });
    setDate(m_date);
    applyColours();
    connect(&Theme::instance(), &Theme::changed, this, &YearNavigator::applyColours);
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
    return QDate(year, 1, 1).startOfDay();
}

void YearNavigator::applyColours()
{
    const QColor colour = Theme::scheme().onSurface;
    for (QToolButton *button : {m_previous, m_next})
        button->setIcon(MaterialIcons::icon(char32_t(button->property("glyph").toInt()), colour, 20));
}
