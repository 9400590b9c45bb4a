/*
 * Provides the forms' text building blocks: a painter for error labels, a heading label, a
 * digits-only validator, and FormTextField. A FormTextField stacks a label, a row holding a line
 * edit and room for a trailing widget, and a hidden error label. validate runs the installed check
 * on the text and shows its message. showFirstError then finds the highest visible field with a
 * message inside a scroll area, scrolls to it and focuses its edit.
 */
#include "shell/forms/form_text_field.h"

#include "shell/style/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Drops every character that is not a digit, so a pasted "0555 123 45 67" keeps its digits.
class DigitsFilter : public QValidator
{
public:
    using QValidator::QValidator;

    // Example: "05a5" with the cursor at 3 becomes "055" with the cursor at 2, because two kept
    // digits stood before the cursor.
    State validate(QString &input, int &pos) const override
    {
        QString digits;
        int kept = 0;
        for (int i = 0; i < input.size(); ++i) {
            // isDigit is also true for digits of other scripts; the 0x7F bound keeps only ASCII 0
            // to 9.
            if (!input[i].isDigit() || input[i].unicode() > 0x7F)
                continue;
            digits.append(input[i]);
            if (i < pos)
                ++kept;
        }
        if (digits.size() != input.size()) {
            input = digits;
            pos = kept;
        }
        // Always Acceptable, since the input has already been cut down to digits; empty input
        // passes as well.
        return Acceptable;
    }
};

} // namespace

void paintErrorLabel(QLabel *label)
{
    QPalette palette = label->palette();
    // The colour is read from the scheme at this moment, so callers paint again on each
    // Theme::changed.
    palette.setColor(QPalette::WindowText, Theme::scheme().error);
    label->setPalette(palette);
}

QLabel *formHeading(QWidget *parent)
{
    auto *heading = new QLabel(parent);
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

FormTextField::FormTextField(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this)), m_row(new QHBoxLayout),
      m_error(new QLabel(this))
{
    QFont small = m_label->font();
    small.setPixelSize(12);
    m_label->setFont(small);
    m_label->setTextFormat(Qt::PlainText);
    m_edit->setMinimumHeight(40);
    m_error->setFont(small);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    paintErrorLabel(m_error);
    // With the error label as context, the connection ends when that label is destroyed.
    connect(&Theme::instance(), &Theme::changed, m_error, [this] { paintErrorLabel(m_error); });
    connect(m_edit, &QLineEdit::textEdited, this, &FormTextField::textEdited);
    // Focusing the field, as showFirstError and tab order do, puts the caret in the edit.
    setFocusProxy(m_edit);

    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    m_row->addWidget(m_edit, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_label);
    column->addLayout(m_row);
    column->addWidget(m_error);
}

QString FormTextField::text() const
{
    return m_edit->text();
}

void FormTextField::setText(const QString &text)
{
    m_edit->setText(text);
}

void FormTextField::setLabel(const QString &label)
{
    m_label->setText(label);
    m_edit->setAccessibleName(label);
}

QString FormTextField::label() const
{
    return m_label->text();
}

void FormTextField::setDigitsOnly()
{
    m_edit->setValidator(new DigitsFilter(m_edit));
}

void FormTextField::setTrailing(QWidget *widget)
{
    // Added after the edit without stretch; the layout makes it a child of this field.
    m_row->addWidget(widget);
}

bool FormTextField::validate()
{
    // With no check installed the message is empty and the field counts as valid.
    const QString message = m_check ? m_check(text()) : QString();
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    return message.isEmpty();
}

QString FormTextField::errorText() const
{
    // isHidden ignores ancestors, unlike FormField's isVisible, so a field on a hidden page still
    // reports its message; showFirstError filters those out with isVisibleTo.
    return m_error->isHidden() ? QString() : m_error->text();
}

bool FormTextField::showFirstError(QScrollArea *scroll)
{
    QWidget *body = scroll ? scroll->widget() : nullptr;
    if (!body)
        return false;
    // The messages just shown take their room first.
    if (body->layout())
        body->layout()->activate();
    FormTextField *first = nullptr;
    int firstTop = 0;
    // findChildren order says nothing about position, so the smallest top is taken.
    for (FormTextField *field : body->findChildren<FormTextField *>()) {
        if (field->errorText().isEmpty() || !field->isVisibleTo(body))
            continue;
        const int top = field->mapTo(body, QPoint(0, 0)).y();
        if (!first || top < firstTop) {
            first = field;
            firstTop = top;
        }
    }
    if (!first)
        return false;
    // The 24 px vertical margin keeps room above and below the field after scrolling.
    scroll->ensureWidgetVisible(first, 0, 24);
    first->edit()->setFocus(Qt::OtherFocusReason);
    return true;
}
