/*
 * Wraps any input in a column of label, input row and error message, taking the input as its
 * child; trailing widgets join the row, and notes go between the row and the message. growWithText
 * attaches a LineGrowth, owned by the edit, that counts wrapped lines and fixes the edit's height
 * between the given line counts. It measures again when the text changes, and, queued, when the
 * edit is shown, resized or restyled, or its font changes.
 */
#include "shell/forms/form_field.h"

#include "shell/forms/form_text_field.h"

#include "shell/style/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

FormField::FormField(QWidget *input, QWidget *parent)
    : QWidget(parent), m_input(input), m_label(new QLabel(this)), m_row(new QHBoxLayout),
      m_error(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QFont small = m_label->font();
    small.setPixelSize(12);
    m_label->setFont(small);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setBuddy(input);
    m_label->hide(); // until it has a text
    column->addWidget(m_label);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    input->setParent(this);
    // Only one-line inputs and drop-downs get the 40 px height of FormTextField; other inputs keep
    // their own.
    if (qobject_cast<QLineEdit *>(input) || qobject_cast<QComboBox *>(input))
        input->setMinimumHeight(40);
    // Stretch 1 gives the input the row's spare room, so trailing widgets keep their natural
    // width.
    m_row->addWidget(input, 1);
    column->addLayout(m_row);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(small);
    m_error->hide();
    paintErrorLabel(m_error);
    // With the label as context, the connection ends when the label is destroyed.
    connect(&Theme::instance(), &Theme::changed, m_error, [this] { paintErrorLabel(m_error); });
    column->addWidget(m_error);
}

void FormField::setLabel(const QString &label)
{
    m_label->setText(label);
    // An empty label hides the label line, and the accessible name is then empty too.
    m_label->setVisible(!label.isEmpty());
    m_input->setAccessibleName(label);
}

QString FormField::label() const
{
    return m_label->text();
}

QLabel *FormField::addNote()
{
    auto *note = new QLabel(this);
    // Label, input row, then the note, over the check's message.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, note);
    return note;
}

void FormField::addTrailing(QWidget *widget)
{
    widget->setParent(this);
    m_row->addWidget(widget);
}

bool FormField::showError(const QString &message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    return message.isEmpty();
}

QString FormField::errorText() const
{
    // isVisible also needs every ancestor shown, so a field inside a hidden page reports no error.
    return m_error->isVisible() ? m_error->text() : QString();
}

namespace {

// Sets a multi-line input's height from its wrapped lines, again whenever its text, width or look
// changes; what the frame and padding take is measured once the input is laid out.
class LineGrowth : public QObject
{
public:
    LineGrowth(QPlainTextEdit *edit, int minLines, int maxLines)
        : QObject(edit), m_edit(edit), m_minLines(minLines), m_maxLines(maxLines)
    {
        edit->installEventFilter(this);
        connect(edit, &QPlainTextEdit::textChanged, this, &LineGrowth::fit);
        fit();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            // Queued so fit runs after the event, once the edit's size and viewport have settled,
            // not inside the resize itself.
            QMetaObject::invokeMethod(this, &LineGrowth::fit, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

    void fit()
    {
        int lines = 0;
        for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
            lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
        // Only text beyond the last line scrolls.
        m_edit->setVerticalScrollBarPolicy(lines > m_maxLines ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
        lines = qBound(m_minLines, lines, m_maxLines);
        // Once shown, the frame and padding are measured as height minus viewport; before that,
        // two frame widths plus 16 px is the estimate.
        const int chrome = m_edit->isVisible() ? m_edit->height() - m_edit->viewport()->height()
                                               : 2 * m_edit->frameWidth() + 16;
        // Example: line spacing 18, 3 lines, document margin 4 → 54 + 8 + 4 = 66 px of text, plus
        // the chrome.
        const int text = QFontMetrics(m_edit->font()).lineSpacing() * lines +
                         2 * int(m_edit->document()->documentMargin()) + 4;
        const int height = text + chrome;
        // Setting only a changed height stops the loop, since each resize queues another fit.
        if (height != m_edit->height())
            m_edit->setFixedHeight(height);
    }

private:
    QPlainTextEdit *m_edit;
    int m_minLines;
    int m_maxLines;
};

} // namespace

void growWithText(QPlainTextEdit *edit, int minLines, int maxLines)
{
    edit->setTabChangesFocus(true);
    // Parented to the edit, the object lives as long as the edit, so nothing keeps a pointer to
    // it.
    new LineGrowth(edit, minLines, maxLines);
}
