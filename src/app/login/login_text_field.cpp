/*
 * A text field with a leading icon, optional widgets on either side and an error line below it. A
 * rule set by the owner turns the text into an error message. validate shows that message, and
 * validateFields checks a group and focuses the first field that fails. Return emits submitted,
 * and losing focus emits focusLeft. makePassword adds an eye action whose icon and echo mode
 * follow setShown.
 */
#include "app/login/login_text_field.h"

#include "shell/controls/material_icons.h"
#include "utils/glyphs.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QColor kIconColour(255, 255, 255, 150);
const QColor kErrorColour(0xff, 0x8a, 0x80);

} // namespace

LoginTextField::LoginTextField(char32_t icon, const QString &hint, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_row(new QHBoxLayout), m_error(new QLabel(this))
{
    m_edit->setPlaceholderText(hint);
    m_edit->setMinimumHeight(48);
    m_edit->addAction(MaterialIcons::icon(icon, kIconColour, 20), QLineEdit::LeadingPosition);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &LoginTextField::submitted);
    setFocusProxy(m_edit);

    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    QPalette palette = m_error->palette();
    palette.setColor(QPalette::WindowText, kErrorColour);
    m_error->setPalette(palette);
    m_error->hide();

    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    m_row->addWidget(m_edit, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(m_row);
    column->addWidget(m_error);
}

QString LoginTextField::text() const
{
    return m_edit->text();
}

bool LoginTextField::validate()
{
    showError(m_rule ? m_rule(text()) : QString());
    // An empty message hides the label, so a field with no rule, or whose rule returns an empty
    // message, counts as valid.
    return m_error->isHidden();
}

bool LoginTextField::validateFields(const QList<LoginTextField *> &fields, bool stopAtFirst)
{
    LoginTextField *firstFaulty = nullptr;
    for (LoginTextField *field : fields) {
        if (field->validate())
            continue;
        if (!firstFaulty)
            firstFaulty = field;
        // Example: with fields A, B and C where B and C fail, both errors show and B gets the
        // focus. With stopAtFirst, checking stops at B and C keeps its earlier state.
        if (stopAtFirst)
            break;
    }
    if (firstFaulty)
        firstFaulty->setFocus(Qt::OtherFocusReason);
    return !firstFaulty;
}

QString LoginTextField::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void LoginTextField::showError(const QString &message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

void LoginTextField::makePassword(std::function<void()> onToggle)
{
    m_eye = m_edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    connect(m_eye, &QAction::triggered, this, [onToggle = std::move(onToggle)] { onToggle(); });
    // The field starts with its text masked and the eye icon set to match.
    setShown(false);
}

void LoginTextField::setShown(bool shown)
{
    m_edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    if (m_eye)
        m_eye->setIcon(
            MaterialIcons::icon(shown ? Glyph::Visibility : Glyph::VisibilityOff, kIconColour, 20));
}

void LoginTextField::setTrailing(QWidget *widget)
{
    // Reparenting gives this field ownership of the widget before the row lays it out.
    widget->setParent(this);
    m_row->addWidget(widget);
}

void LoginTextField::setLeading(QWidget *widget)
{
    widget->setParent(this);
    m_row->insertWidget(0, widget);
}

bool LoginTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        Q_EMIT focusLeft();
    // The event passes on unchanged; the filter only watches.
    return QWidget::eventFilter(watched, event);
}
