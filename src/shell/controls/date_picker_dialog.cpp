/*
 * Builds and shows the modal calendar dialog. open creates it with WA_DeleteOnClose over the
 * parent's window, or over the program window when there is no parent. It shows without blocking
 * and focuses the calendar, so arrow keys work at once. The constructor limits the calendar to
 * first through last and wires the buttons; pick reads the selected day, closes the dialog and
 * then calls onPicked.
 */
#include "shell/controls/date_picker_dialog.h"

#include "shell/controls/window_host.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DatePickerDialog *DatePickerDialog::open(QWidget *parent, const QDate &initial, const QDate &first,
                                         const QDate &last, OnPicked onPicked)
{
    auto *dialog = new DatePickerDialog(initial, first, last, std::move(onPicked),
                                        parent ? parent->window() : WindowHost::get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->calendar()->setFocus();
    return dialog;
}

DatePickerDialog::DatePickerDialog(const QDate &initial, const QDate &first, const QDate &last,
                                   OnPicked onPicked, QWidget *parent)
    : QDialog(parent), m_onPicked(std::move(onPicked)), m_calendar(new QCalendarWidget(this)),
      m_cancel(new QPushButton(this)), m_ok(new QPushButton(this))
{
    const AppLocale locale;
    setModal(true);
    m_calendar->setLocale(QLocale(settings().language()));
    m_calendar->setGridVisible(false);
    // Days are typed into the date fields; the calendar's own editor misreads stray keys (it showed
    // "15.-2147483648.0"), so keys only move the selection here.
    m_calendar->setDateEditEnabled(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(first, last);
    // A day outside the range opens on the nearest day allowed.
    m_calendar->setSelectedDate(std::clamp(initial.isValid() ? initial : last, first, last));
    m_calendar->setMinimumSize(340, 280);

    m_cancel->setText(locale.getLang(QStringLiteral("İptal"), QStringLiteral("L239")));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_ok->setText(locale.getLang(QStringLiteral("Tamam"), QStringLiteral("L489")));
    m_ok->setProperty("variant", QStringLiteral("filled"));
    m_ok->setDefault(true);
    for (QPushButton *button : {m_cancel, m_ok})
        button->setCursor(Qt::PointingHandCursor);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);
    column->addWidget(m_calendar, 1);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    column->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &DatePickerDialog::pick);
    // activated comes from a double click or Enter on a day, so both pick like "Tamam".
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePickerDialog::pick);
}

void DatePickerDialog::pick()
{
    const QDate day = m_calendar->selectedDate();
    // The day is read before accept closes the dialog, and onPicked runs after it, so the caller
    // already sees the picker closed.
    accept();
    if (m_onPicked)
        m_onPicked(day);
}
