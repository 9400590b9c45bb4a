/*
 * Shows a TalletAddState as a month of days to tick: a month selector, a tick-all or clear button,
 * the count and hint labels, and a MonthGrid that asks the state for each day's look whenever it
 * repaints. User actions go straight to the state (a chosen month to setMonthDates, a tapped day
 * to toggleDateSelection, the button to toggleAllDates). The state's signals come back to
 * showMonth, which sets the grid's month and whether taps are allowed, and to showSelection, which
 * redraws the button, labels and grid. The panel keeps no data of its own, and the state it holds
 * by reference must outlive it.
 */
#include "tallet/tallet_day_panel.h"

#include "server/month_loader.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/month_grid.h"
#include "shell/style/theme.h"
#include "tallet/tallet_add_state.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kMarkBlue(0x21, 0x96, 0xF3);
const QColor kMarkOrange(0xFF, 0x98, 0x00);

// A blue mark for a shift with both times, an orange one for overtime.
QList<MonthGridDay::Mark> marksOf(const LedgerModel &entry)
{
    QList<MonthGridDay::Mark> marks;
    if (entry.startTime && entry.endTime)
        marks.append({MonthGridDay::MarkShape::timer, kMarkBlue});
    if (entry.isOvertime == true)
        marks.append({MonthGridDay::MarkShape::timer, kMarkOrange});
    return marks;
}

} // namespace

TalletDayPanel::TalletDayPanel(TalletAddState &state, QWidget *parent) : QFrame(parent), m_state(state)
{
    // Made in the order the keyboard visits them.
    m_month = new CustomDateTimeLine([this](const QDateTime &date) { m_state.setMonthDates(date); },
                                     std::nullopt, this);
    m_toggleAll = new QToolButton(this);
    m_count = new QLabel(this);
    m_hint = new QLabel(this);
    // The look is built each time the grid refreshes, so it always follows the state's current
    // records and ticks.
    m_grid = new MonthGrid(
        MonthGrid::Mode::picking,
        [this](const QDate &day) {
            // Every day takes taps: one with an entry says why it cannot be ticked.
            MonthGridDay look;
            look.tappable = true;
            // An entry wins over a tick, so a ticked day whose entry has just arrived already
            // shows as taken.
            if (const std::shared_ptr<LedgerModel> entry = m_state.getTalletForDate(day)) {
                look.fill = MonthGridDay::Fill::taken;
                look.marks = marksOf(*entry);
                return look;
            }
            if (m_state.isDateSelected(day)) {
                look.fill = MonthGridDay::Fill::selected;
                look.marks = marksOf(m_state.item());
            }
            return look;
        },
        this);
    m_grid->setObjectName(QStringLiteral("monthGrid"));
    connect(m_grid, &MonthGrid::dayTapped, this,
            [this](const QDate &day) { m_state.toggleDateSelection(day); });

    m_toggleAll->setObjectName(QStringLiteral("toggleAll"));
    m_toggleAll->setAutoRaise(true);
    m_toggleAll->setIconSize(QSize(22, 22));
    m_toggleAll->setCursor(Qt::PointingHandCursor);
    connect(m_toggleAll, &QToolButton::clicked, this, [this] { m_state.toggleAllDates(); });

    m_count->setTextFormat(Qt::PlainText);
    m_hint->setTextFormat(Qt::PlainText);
    QFont small = m_hint->font();
    small.setPixelSize(12);
    m_hint->setFont(small);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->addWidget(m_month, 1);
    top->addWidget(m_toggleAll);
    column->addLayout(top);
    auto *countRow = new QHBoxLayout;
    countRow->setSpacing(8);
    countRow->addWidget(m_count);
    countRow->addWidget(m_hint);
    countRow->addStretch(1);
    column->addLayout(countRow);
    column->addWidget(m_grid);

    connect(&m_state, &TalletAddState::selectionChanged, this, &TalletDayPanel::showSelection);
    // The hint depends on hasProject as well as on the ticks, so a change to the gate must redraw
    // it too.
    connect(&m_state, &TalletAddState::gateChanged, this, &TalletDayPanel::showSelection);
    connect(&m_state, &TalletAddState::monthChanged, this, &TalletDayPanel::showMonth);
    connect(&m_state, &TalletAddState::timePlanChanged, m_grid, &MonthGrid::refresh);
    // The button icon and the hint colour come from the theme's scheme, so a theme change repaints
    // them.
    connect(&Theme::instance(), &Theme::changed, this, &TalletDayPanel::showSelection);
    lang().listen(this, [this] { retranslate(); });
    // The month may not be known yet; showMonth's validity check then leaves the grid's month as
    // it is.
    showMonth();
    retranslate();
}

void TalletDayPanel::showMonth()
{
    const MonthLoader &loader = m_state.loader();
    // Until the loader has a month its start is invalid, and the grid keeps whatever month it
    // showed.
    if (loader.monthStart().isValid())
        m_grid->setMonth(loader.monthStart().date());
    // Taps are off while loading, which matches toggleDateSelection ignoring taps during a load.
    m_grid->setTapsEnabled(!m_state.isLoading());
    m_grid->refresh();
}

void TalletDayPanel::showSelection()
{
    const bool any = !m_state.selectedDays().isEmpty();
    const AppLocale locale;
    m_toggleAll->setIcon(
        MaterialIcons::icon(any ? Glyph::Clear : Glyph::SelectAll, Theme::scheme().primary, 22));
    const QString tip = any ? locale.getLang(QStringLiteral("Seçimleri temizle"), QStringLiteral("L470"))
                            : locale.getLang(QStringLiteral("Tüm günleri seç"), QStringLiteral("L525"));
    m_toggleAll->setToolTip(tip);
    m_toggleAll->setAccessibleName(tip);
    // For example, three ticked days give "3" followed by a space and the localized label.
    m_count->setText(QString::number(m_state.selectedDays().size()) + u' ' +
                     locale.getLang(QStringLiteral("gün seçili"), QStringLiteral("L203")));
    // Without a rate the warning box above says why nothing can be saved.
    QString hint;
    // No ticks asks for days; ticks without a project asks for a project; otherwise the hint is
    // empty and hidden.
    if (!any)
        hint = locale.getLang(QStringLiteral("Gün seçiniz"), QStringLiteral("L204"));
    else if (!m_state.hasProject())
        hint = locale.getLang(QStringLiteral("Proje seçiniz"), QStringLiteral("L405"));
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
    // The palette is set on every call so that it follows a theme change.
    QPalette palette = m_hint->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().error);
    m_hint->setPalette(palette);
    // The fill of each day depends on the ticks, so the grid is redrawn as well.
    m_grid->refresh();
}

void TalletDayPanel::retranslate()
{
    // Every localized text of the panel is set in showSelection, so running it again retranslates
    // the panel.
    showSelection();
}

void TalletDayPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = palette().color(QPalette::WindowText);
    // The border is the text colour at 15% opacity, so it follows both light and dark palettes.
    border.setAlphaF(0.15);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1 px pen on pixel centres, so the antialiased line is not
    // clipped at the widget's edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
