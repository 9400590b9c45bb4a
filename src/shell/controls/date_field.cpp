#include "shell/controls/date_field.h"

#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(40);
    setFocusPolicy(Qt::StrongFocus);
    addAction(MaterialIcons::icon(Glyph::CalendarToday, Theme::scheme().onSurfaceVariant, 20),
              QLineEdit::TrailingPosition);
    // The date form follows the language.
    lang().listen(this, [this] { showDate(); });
    connect(&Theme::instance(), &Theme::changed, this, &DateField::showDate);
    showDate();
}

void DateField::setDate(const std::optional<QDate> &day)
{
    m_date = day;
    showDate();
}

void DateField::setRange(const QDate &first, const QDate &last)
{
    m_first = first;
    m_last = last;
}

void DateField::showDate()
{
    const QDate day = m_date.value_or(Clock::now().toLocalTime().date());
    setText(Formating().formatDate(day.startOfDay()));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, m_date ? Theme::scheme().onSurface : Theme::scheme().onSurfaceVariant);
    setPalette(colours);
    QFont italic = font();
    italic.setItalic(!m_date);
    setFont(italic);
}

void DateField::openPicker()
{
    const QDate today = Clock::now().toLocalTime().date();
    const QDate initial = m_pickerAtDate && m_date ? *m_date : today;
    DatePickerDialog::open(this, initial, m_first, m_last.isValid() ? m_last : today,
                           [this, guard = QPointer<DateField>(this)](const QDate &day) {
                               if (!guard)
                                   return;
                               setDate(day);
                               Q_EMIT picked(day);
                           });
}

void DateField::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        openPicker();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        openPicker();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}
