/*
 * Builds the scheduler's header row and keeps it in step with a SchedulerController. The arrows
 * step the controller's date by one period of its current view through SchedulerTime::step. The
 * date button opens a pop-up calendar. Each switcher button is registered in an exclusive
 * QButtonGroup under the int of its view, so a click sets that view on the controller. The
 * controller's changed signal and the theme's changed signal both lead to refresh, which redraws
 * the icons and the date text and checks the current view's button; a language change relabels the
 * buttons through retranslate, which then refreshes.
 */
#include "agenda/scheduler/scheduler_header.h"

#include "agenda/scheduler/scheduler_controller.h"
#include "agenda/scheduler/scheduler_time.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Gives each view's button label from AppLocale::getLang, passing a text and a key; the final
// empty return only serves a value outside the listed views.
QString viewText(SchedulerViewType view)
{
    const AppLocale locale;
    switch (view) {
    case SchedulerViewType::day:
        return locale.getLang("Gün", "L655");
    case SchedulerViewType::week:
        return locale.getLang("Hafta", "L656");
    case SchedulerViewType::workWeek:
        return locale.getLang("İş Haftası", "L657");
    case SchedulerViewType::month:
        return locale.getLang("Ay", "L658");
    case SchedulerViewType::timelineWeek:
        return locale.getLang("Zaman Çizelgesi", "L659");
    }
    return {};
}

} // namespace

SchedulerHeader::SchedulerHeader(SchedulerController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_previous(new QToolButton(this)),
      m_next(new QToolButton(this)), m_date(new QToolButton(this)), m_group(new QButtonGroup(this)),
      m_switcher(new QWidget(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);
    // Both arrows get the same look; they are added before the date button, so the row reads
    // previous, next, date.
    for (QToolButton *arrow : {m_previous, m_next}) {
        arrow->setAutoRaise(true);
        arrow->setIconSize(QSize(22, 22));
        row->addWidget(arrow);
    }
    m_date->setAutoRaise(true);
    m_date->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont dateFont = m_date->font();
    dateFont.setPointSizeF(12);
    dateFont.setBold(true);
    m_date->setFont(dateFont);
    row->addWidget(m_date);
    // The stretch pushes the view switcher to the right end of the row.
    row->addStretch();
    auto *switcher = new QHBoxLayout(m_switcher);
    switcher->setContentsMargins(0, 0, 0, 0);
    switcher->setSpacing(0);
    row->addWidget(m_switcher);
    // Being exclusive, checking the current view's button in refresh unchecks whichever view was
    // checked before.
    m_group->setExclusive(true);

    connect(m_previous, &QToolButton::clicked, this, [this] {
        m_controller->setDisplayDate(
            SchedulerTime::step(m_controller->view(), m_controller->displayDate(), -1));
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        m_controller->setDisplayDate(
            SchedulerTime::step(m_controller->view(), m_controller->displayDate(), 1));
    });
    connect(m_date, &QToolButton::clicked, this, &SchedulerHeader::pickDate);
    // The id is the int of the view that setViews gave the button, so casting it back yields that
    // view.
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { m_controller->setView(SchedulerViewType(id)); });
    connect(m_controller, &SchedulerController::changed, this, &SchedulerHeader::refresh);
    connect(&Theme::instance(), &Theme::changed, this, &SchedulerHeader::refresh);
    lang().listen(this, [this] { retranslate(); });
    // The default offer leaves out timelineWeek; setViews ends in retranslate and refresh, so
    // labels and date text are set before the header is first shown.
    setViews({SchedulerViewType::day, SchedulerViewType::week, SchedulerViewType::workWeek,
              SchedulerViewType::month});
}

void SchedulerHeader::setViews(const QList<SchedulerViewType> &views)
{
    // The previous buttons are deleted before new ones are made, since each new button takes its
    // view's int as both group id and hash key.
    qDeleteAll(m_viewButtons);
    m_viewButtons.clear();
    for (SchedulerViewType view : views) {
        auto *button = new QToolButton(m_switcher);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setMinimumHeight(30);
        m_group->addButton(button, int(view));
        m_switcher->layout()->addWidget(button);
        m_viewButtons.insert(int(view), button);
    }
    // With one view or none there is nothing to switch, so the switcher is hidden.
    m_switcher->setVisible(views.size() > 1);
    retranslate();
}

QString SchedulerHeader::dateText(SchedulerViewType view, const QDate &date)
{
    const QLocale locale;
    const QList<QDate> dates = SchedulerTime::visibleDates(view, date);
    switch (view) {
    case SchedulerViewType::day:
        // Day view: the full date with the weekday name, formatted by the default QLocale.
        return locale.toString(date, QStringLiteral("d MMMM yyyy, dddd"));
    case SchedulerViewType::month:
        return Formating().formatMonthYear(date);
    // Week, work week and timeline: a range from the first to the last visible date. The first
    // date drops its month when both ends share one, so a week inside one month reads "3 – 9
    // <month> <year>", while a week across two months reads "28 <month> – 4 <month> <year>".
    default: {
        const QDate first = dates.first();
        const QDate last = dates.last();
        const QString from = first.month() == last.month() ? locale.toString(first, QStringLiteral("d"))
                                                           : locale.toString(first, QStringLiteral("d MMM"));
        return from + QStringLiteral(" – ") + locale.toString(last, QStringLiteral("d MMM yyyy"));
    }
    }
}

void SchedulerHeader::refresh()
{
    // The icons are rebuilt here rather than once, because the theme's changed signal also leads
    // here and the colours come from the current scheme.
    const QColor ink = Theme::scheme().onSurface;
    m_previous->setIcon(MaterialIcons::icon(Glyph::ChevronLeft, ink));
    m_next->setIcon(MaterialIcons::icon(Glyph::ChevronRight, ink));
    m_date->setIcon(MaterialIcons::icon(Glyph::DateRange, Theme::scheme().primary, 18));
    m_date->setText(dateText(m_controller->view(), m_controller->displayDate()));
    // There is no button when the controller's view is not among the offered ones, for example
    // timelineWeek with the default views; the check marks then stay as they were.
    if (QToolButton *current = viewButton(m_controller->view()))
        current->setChecked(true);
}

void SchedulerHeader::retranslate()
{
    // The hash keys are the ints of the views, so each key casts back to the view whose label its
    // button needs.
    for (auto it = m_viewButtons.cbegin(); it != m_viewButtons.cend(); ++it)
        it.value()->setText(viewText(SchedulerViewType(it.key())));
    refresh();
}

void SchedulerHeader::pickDate()
{
    // A new menu is built on each click; WA_DeleteOnClose deletes it once it closes, and with it
    // the calendar and both connections, whose context object is the menu.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *calendar = new QCalendarWidget(menu);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setMinimumDate(QDate(1900, 1, 1));
    calendar->setMaximumDate(QDate(2100, 1, 1));
    calendar->setSelectedDate(m_controller->displayDate());
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(calendar);
    menu->addAction(action);
    // Both activation (Enter or double-click) and a single click pick the date and close the menu.
    connect(calendar, &QCalendarWidget::activated, menu, [this, menu](const QDate &date) {
        m_controller->setDisplayDate(date);
        menu->close();
    });
    connect(calendar, &QCalendarWidget::clicked, menu, [this, menu](const QDate &date) {
        m_controller->setDisplayDate(date);
        menu->close();
    });
    // The menu opens just below the date button's bottom-left corner, mapped to screen
    // coordinates.
    menu->popup(m_date->mapToGlobal(QPoint(0, m_date->height())));
    // Focus goes to the calendar so the keys move its selection at once.
    calendar->setFocus();
}
