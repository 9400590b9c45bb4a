/*
 * Builds the labelled input as a column: the label, a row holding the edit and any trailing
 * control, and an error label that starts hidden. validate fills and shows the error label, and
 * clearError empties and hides it. The error colour follows theme changes, and the message text
 * follows lang() changes.
 */
#include "accounts/ledger_text_field.h"

#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LedgerTextField::LedgerTextField(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this)), m_row(new QHBoxLayout),
      m_error(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setBuddy(m_edit);
    column->addWidget(m_label);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    m_edit->setMinimumHeight(36);
    m_row->addWidget(m_edit, 1);
    column->addLayout(m_row);
    m_error->setTextFormat(Qt::PlainText);
    m_error->hide();
    column->addWidget(m_error);
    // The error label's text colour comes from the current scheme. It is applied once now and
    // again on each Theme::changed, so a message already shown is repainted after a theme switch.
    const auto paintError = [this] {
        QPalette palette = m_error->palette();
        palette.setColor(QPalette::WindowText, Theme::scheme().error);
        m_error->setPalette(palette);
    };
    paintError();
    connect(&Theme::instance(), &Theme::changed, this, paintError);
    // validate runs again only while the message is visible. This rebuilds its text through
    // getLang without raising a message on a field that was never checked.
    lang().listen(this, [this] {
        if (m_error->isVisible())
            validate();
    });
}

void LedgerTextField::setLabel(const QString &text)
{
    m_label->setText(text);
    m_edit->setAccessibleName(text);
}

void LedgerTextField::setTrailing(QWidget *widget)
{
    m_row->addWidget(widget);
}

bool LedgerTextField::validate()
{
    if (m_required && m_edit->text().isEmpty()) {
        m_error->setText(AppLocale().getLang(QStringLiteral("Bu Alan Gereklidir"), QStringLiteral("L82")));
        m_error->show();
        return false;
    }
    clearError();
    return true;
}

void LedgerTextField::clearError()
{
    m_error->clear();
    m_error->hide();
}
