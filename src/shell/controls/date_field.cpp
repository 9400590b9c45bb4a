/*
 * A line edit that holds an optional day, keeps its text in step with it and checks typed text.
 * showDate writes shownText and clears the error. takeTyped parses a modified text: it either
 * stores the day through setDate and emits picked, or leaves the text and sets an error that
 * colours it and fills the tooltip. openPicker opens DatePickerDialog over m_first to lastDay and
 * takes its answer the same way. Language and theme changes renew the placeholder, text, icon and
 * colours.
 */
#include "shell/controls/date_field.h"

#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>

namespace {

QString hintText()
{
    return AppLocale().getLang(QStringLiteral("Tarih seçilmedi"), QStringLiteral("L877"));
}

} // namespace

DateField::DateField(QWidget *parent)
    : QLineEdit(parent),
      m_pick(addAction(MaterialIcons::icon(Glyph::CalendarToday, Theme::scheme().onSurfaceVariant, 20),
                       QLineEdit::TrailingPosition))
{
    setMinimumHeight(40);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_pick, &QAction::triggered, this, &DateField::openPicker);
    // The button is the QToolButton that Qt creates for the trailing action; it is found by its
    // default action and may be null.
    if (QAbstractButton *button = pickerButton())
        button->setCursor(Qt::PointingHandCursor);
    connect(this, &QLineEdit::editingFinished, this, &DateField::takeTyped);
    connect(this, &QLineEdit::textEdited, this, [this] { setError(QString()); });
    // The date form follows the language; a typed text stays, its message in the new language.
    lang().listen(this, [this] {
        setPlaceholderText(hintText());
        if (!isModified())
            showDate();
        else if (!m_error.isEmpty())
            takeTyped();
    });
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        m_pick->setIcon(MaterialIcons::icon(Glyph::CalendarToday, Theme::scheme().onSurfaceVariant, 20));
        // Reapplying the current error recolours the text with the new scheme.
        setError(m_error);
    });
    setPlaceholderText(hintText());
    showDate();
}

QAbstractButton *DateField::pickerButton() const
{
    for (QToolButton *button : findChildren<QToolButton *>())
        if (button->defaultAction() == m_pick)
            return button;
    return nullptr;
}

void DateField::setDate(const std::optional<QDate> &day)
{
    m_date = day;
    m_error.clear();
    setToolTip(QString());
    showDate();
}

void DateField::setRange(const QDate &first, const QDate &last)
{
    m_first = first;
    m_last = last;
}

QDate DateField::lastDay() const
{
    // With no upper limit set, it is today in local time, read on each call so a field left open
    // overnight allows the new day.
    return m_last.isValid() ? m_last : Clock::now().toLocalTime().date();
}

QString DateField::shownText() const
{
    return m_date ? Formating().formatDate(m_date->startOfDay()) : QString();
}

void DateField::showDate()
{
    setText(shownText());
    setError(QString());
}

bool DateField::holdsTypedText() const
{
    // isModified stays true even when the user retyped exactly the shown text; the comparison
    // keeps that case from counting as input.
    return isModified() && text().trimmed() != shownText();
}

void DateField::takeTyped()
{
    // Only what the user typed counts; the shown date itself changes nothing.
    if (!isModified())
        return;
    // A typed text erased again leaves the field as it was.
    if (text().trimmed().isEmpty()) {
        setModified(false);
        showDate();
        return;
    }
    const std::optional<QDate> day = Formating().parseDate(text());
    // Both ends are inclusive. With the defaults, 1900-01-01 and today pass and tomorrow fails.
    if (!day || *day < m_first || *day > lastDay()) {
        const Formating format;
        setError(AppLocale()
                     .getLang(QStringLiteral("Geçerli bir tarih girin, örneğin {0}"), QStringLiteral("L724"))
                     .replace(QStringLiteral("{0}"), format.formatDate(lastDay().startOfDay())));
        return;
    }
    // picked is emitted only after the day and text are updated, so a listener reading date() sees
    // the new day.
    setModified(false);
    setDate(day);
    Q_EMIT picked(*day);
}

void DateField::setError(const QString &error)
{
    // A typed text that is no date shows in the error colour.
    m_error = error;
    setToolTip(error);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, error.isEmpty() ? Theme::scheme().onSurface : Theme::scheme().error);
    colours.setColor(QPalette::PlaceholderText, Theme::scheme().onSurfaceVariant);
    setPalette(colours);
}

void DateField::openPicker()
{
    const QDate today = Clock::now().toLocalTime().date();
    const QDate initial = m_pickerAtDate && m_date ? *m_date : today;
    m_picker = DatePickerDialog::open(this, initial, m_first, lastDay(),
                                      [this, guard = QPointer<DateField>(this)](const QDate &day) {
                                          if (!guard)
                                              return;
                                          setModified(false);
                                          setDate(day);
                                          Q_EMIT picked(day);
                                      });
}

DatePickerDialog *DateField::picker() const
{
    return m_picker;
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    // Alt+Down has no case of its own and is caught in the default branch.
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes a typed date; with nothing typed it opens the picker.
        if (isModified())
            break;
        openPicker();
        return;
    case Qt::Key_Space:
    case Qt::Key_F4:
        openPicker();
        return;
    default:
        if (altDown) {
            openPicker();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
