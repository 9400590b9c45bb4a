/*
 * Edits the normal shift and the overtime of a shift item through two time-plan boxes. Pickers
 * write through `m_state.pick`, and the switches write through `updateItem`; the state then emits
 * `changed`, which rebuilds outdated drop-downs, mirrors the switches, recomputes the hours and
 * hands the item to the callback. `buildTimeColumn` makes only each picker's label; `syncPickers`
 * creates and replaces the drop-downs.
 */
#include "time_select_form.h"

#include "records/ledger_model.h"
#include "shell/controls/time_dropdown.h"
#include "shell/controls/toggle_switch.h"
#include "shell/navigator/text_style.h"
#include "time_plan_box.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/tallet_functions.h"

#include <QLabel>
#include <QVBoxLayout>

using Field = TimeSelectFormState::Field;

namespace {

// An unset time or multiplier becomes an invalid `QVariant`, which the drop-down takes as no
// value.
QVariant timeValue(const std::optional<QString> &time)
{
    return time ? QVariant(*time) : QVariant();
}

QVariant multiplierValue(std::optional<double> multiplier)
{
    return multiplier ? QVariant(*multiplier) : QVariant();
}

// The hours of a part, or "" when one of its stored times cannot be read.
QString hoursText(const std::function<QString()> &format)
{
    // A `TimeFormatError` gives an empty string, which makes `setHours` hide the hours instead of
    // failing.
    try {
        return format();
    } catch (const TimeFormatError &) {
        return {};
    }
}

} // namespace

// Turns the ledger record into its time plan first, then builds the form from that.
TimeSelectForm::TimeSelectForm(const LedgerModel &record, Changed onChanged, QWidget *parent)
    : TimeSelectForm(TimeSelectFormState::timePlanOf(record), std::move(onChanged), parent)
{}

TimeSelectForm::TimeSelectForm(const ShiftTemplateItem &record, Changed onChanged, QWidget *parent)
    : QWidget(parent), m_state(record), m_onChanged(std::move(onChanged)),
      m_normal(new TimePlanBox(QColor(0x2196F3), this)), m_overtime(new TimePlanBox(QColor(0xFF9800), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_normal);
    layout->addWidget(m_overtime);
    layout->addStretch();

    // The order of these calls is the order of `m_pickers`, which sets the pickers' order on
    // screen and in the tab chain.
    buildTimeColumn(m_normal, Field::start);
    buildTimeColumn(m_normal, Field::end);
    buildTimeColumn(m_normal, Field::breakTime, {.isBreak = true});
    buildTimeColumn(m_normal, Field::wageMultiplier, {.isMultiplier = true});
    buildTimeColumn(m_overtime, Field::overtimeStart);
    buildTimeColumn(m_overtime, Field::overtimeEnd);
    buildTimeColumn(m_overtime, Field::overtimeMultiplier, {.isMultiplier = true});

    // Each switch passes only its own part's flag and leaves the other part as `std::nullopt`.
    connect(m_normal->toggle(), &QAbstractButton::toggled, this,
            [this](bool on) { m_state.updateItem(on, std::nullopt); });
    connect(m_overtime->toggle(), &QAbstractButton::toggled, this,
            [this](bool on) { m_state.updateItem(std::nullopt, on); });
    connect(&m_state, &TimeSelectFormState::changed, this, &TimeSelectForm::changed);
    lang().listen(this, [this] { retranslate(); });

    // `retranslate` fills the labels and hours, `syncPickers` then creates the drop-downs, and the
    // switches are set last through `setOn`, which reports nothing.
    retranslate();
    syncPickers();
    m_normal->setOn(m_state.isNormalShift());
    m_overtime->setOn(m_state.isOvertime());
}

TimeDropdown *TimeSelectForm::dropdown(Field field) const
{
    // Returns null for a field that was never built, or before `syncPickers` has run.
    for (const Picker &picker : m_pickers) {
        if (picker.field == field)
            return picker.dropdown;
    }
    return nullptr;
}

// A picker: its label in the small label style above the drop-down of its value.
void TimeSelectForm::buildTimeColumn(TimePlanBox *box, Field field, TimeDropdown::Options mode)
{
    Picker picker{.field = field, .mode = mode};
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    picker.labelWidget = new QLabel(column);
    picker.labelWidget->setTextFormat(Qt::PlainText);
    picker.labelWidget->setFont(TextStyle::make(11, QFont::Medium));
    layout->addWidget(picker.labelWidget);
    // The column is label, stretch; `syncPickers` inserts the drop-down at index 1, between them.
    layout->addStretch();
    m_pickers.append(picker);
    box->pickers()->layout()->addWidget(column);
}

QVariant TimeSelectForm::valueOf(Field field) const
{
    const ShiftTemplateItem &item = m_state.item();
    switch (field) {
    case Field::start:
        return timeValue(item.startTime);
    case Field::end:
        return timeValue(item.endTime);
    case Field::breakTime:
        return timeValue(item.breakTime);
    case Field::wageMultiplier:
        return multiplierValue(item.wageMultiplier);
    case Field::overtimeStart:
        return timeValue(item.overtimeStartTime);
    case Field::overtimeEnd:
        return timeValue(item.overtimeEndTime);
    case Field::overtimeMultiplier:
        return multiplierValue(item.overtimeMultiplier);
    }
    return {};
}

// A drop-down shows the value it was built with, so one whose value changed is built anew; one that
// shows it already (the user's own pick in it) stays.
void TimeSelectForm::syncPickers()
{
    for (Picker &picker : m_pickers) {
        const QVariant value = valueOf(picker.field);
        // Nothing has changed for this field.
        if (picker.dropdown && value == picker.shown)
            continue;
        // The drop-down already shows the new value (the user picked it there), so only the
        // recorded value is updated and the widget is kept.
        if (picker.dropdown &&
            picker.dropdown->currentText() ==
                TimeDropdown::selectedText(value, picker.mode.isBreak, picker.mode.isMultiplier)) {
            picker.shown = value;
            continue;
        }
        const Field field = picker.field;
        auto *dropdown = new TimeDropdown(
            value, [this, field](const QVariant &picked) { m_state.pick(field, picked); }, picker.mode);
        // Relies on the `QVBoxLayout` that `buildTimeColumn` gave the column.
        auto *layout = static_cast<QVBoxLayout *>(picker.labelWidget->parentWidget()->layout());
        TimeDropdown *old = picker.dropdown;
        if (old)
            layout->replaceWidget(old, dropdown);
        else
            layout->insertWidget(1, dropdown);
        dropdown->show();
        if (old) {
            // The old one may be reporting its pick right now: it goes once that is done.
            const bool focused = old->hasFocus();
            old->hide();
            old->deleteLater();
            if (focused)
                dropdown->setFocus();
        }
        picker.dropdown = dropdown;
        picker.shown = value;
    }
    // Each switch, then the pickers of its part, in the order they are shown.
    QWidget *previous = m_normal->toggle();
    for (const Picker &picker : m_pickers) {
        // The overtime switch is put into the chain just before the first overtime picker.
        if (m_overtime->isAncestorOf(picker.dropdown) && !m_overtime->isAncestorOf(previous)) {
            setTabOrder(previous, m_overtime->toggle());
            previous = m_overtime->toggle();
        }
        setTabOrder(previous, picker.dropdown);
        previous = picker.dropdown;
    }
}

void TimeSelectForm::showHours()
{
    const ShiftTemplateItem &item = m_state.item();
    // Hours show only for a part that is on; a part that is off gets empty text, which hides them.
    if (m_state.isNormalShift()) {
        m_normal->setHours(hoursText([&] { return Formating().formatHoursToDays(totalHoursNormal(item)); }),
                           item.wageMultiplier.value_or(1.0));
    } else {
        m_normal->setHours({}, 1.0);
    }
    if (m_state.isOvertime()) {
        m_overtime->setHours(hoursText([&] { return formatDecimalToTime(totalHoursOvertime(item)); }),
                             item.overtimeMultiplier.value_or(1.0));
    } else {
        m_overtime->setHours({}, 1.0);
    }
}

QString TimeSelectForm::labelOf(Field field)
{
    // The normal and the overtime pickers of a kind share one label.
    const AppLocale locale;
    switch (field) {
    case Field::start:
    case Field::overtimeStart:
        return locale.getLang(QStringLiteral("Başlangıç"), QStringLiteral("L53"));
    case Field::end:
    case Field::overtimeEnd:
        return locale.getLang(QStringLiteral("Bitiş"), QStringLiteral("L80"));
    case Field::breakTime:
        return locale.getLang(QStringLiteral("Mola"), QStringLiteral("L319"));
    case Field::wageMultiplier:
    case Field::overtimeMultiplier:
        return locale.getLang(QStringLiteral("Çarpan"), QStringLiteral("L618"));
    }
    return {};
}

void TimeSelectForm::retranslate()
{
    const AppLocale locale;
    m_normal->setTitle(locale.getLang(QStringLiteral("Normal Mesai"), QStringLiteral("L325")));
    m_overtime->setTitle(locale.getLang(QStringLiteral("Fazla Mesai"), QStringLiteral("L152")));
    for (const Picker &picker : m_pickers)
        picker.labelWidget->setText(labelOf(picker.field));
    // The hours are recomputed too, since their formatting may depend on the language.
    showHours();
}

void TimeSelectForm::changed()
{
    // The drop-downs and hours are brought up to date before the callback runs, so the callback
    // sees the form already matching the item.
    syncPickers();
    m_normal->setOn(m_state.isNormalShift());
    m_overtime->setOn(m_state.isOvertime());
    showHours();
    if (m_onChanged)
        m_onChanged(m_state.item());
}
