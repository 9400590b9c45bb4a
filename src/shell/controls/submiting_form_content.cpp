/*
 * Shows a child widget in a margin-free layout with a busy spinner floating over it. The spinner
 * is a child of this widget but not part of the layout. `resizeEvent` keeps it centred at its size
 * hint, and `setSubmitting` shows or hides it.
 */
#include "shell/controls/submiting_form_content.h"

#include "shell/controls/progress_spinner.h"
#include "shell/style/theme.h"

#include <QVBoxLayout>

SubmitingFormContent::SubmitingFormContent(bool submitting, QWidget *child, QWidget *parent)
    : QWidget(parent), m_spinner(new ProgressSpinner(36, 3, Theme::scheme().primary, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // Clicks pass through the spinner to the content beneath it.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
    setSubmitting(submitting);
}

void SubmitingFormContent::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_spinner->setVisible(submitting);
    // The child is added to the layout after the spinner was created, so it would otherwise stack
    // above the spinner.
    if (submitting)
        m_spinner->raise();
}

void SubmitingFormContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}
