/*
 * A modal confirmation dialog with a title, a scrollable body and a row of buttons. "Kaydet" calls
 * handleOkButtonClick, which sets the busy state and hands the confirm operation a `done`
 * callback. `done` clears the busy state, and the operation itself closes the dialog on success.
 * While busy, setBusy swaps "Kaydet" for a spinner. The "Kapat" lambda, keyPressEvent and
 * closeEvent then turn away user attempts to close. The dialog deletes itself on close, so late
 * callbacks reach it only through QPointer guards.
 */
#include "shell/controls/custom_confirm_dialog.h"

#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/progress_spinner.h"
#include "shell/controls/window_host.h"
#include "shell/style/theme.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

CustomConfirmDialog *CustomConfirmDialog::show(const QString &title, const QString &message, QWidget *content,
                                               OnConfirm onConfirm)
{
    // open() shows the dialog modally and returns at once, so the caller gets the pointer before
    // any answer.
    auto *dialog = new CustomConfirmDialog(title, message, content, std::move(onConfirm), WindowHost::get());
    dialog->open();
    return dialog;
}

CustomConfirmDialog::CustomConfirmDialog(const QString &title, const QString &message, QWidget *content,
                                         OnConfirm onConfirm, QWidget *parent)
    : QDialog(parent), m_onConfirm(std::move(onConfirm)),
      m_save(new CustomSaveButton([this] { handleOkButtonClick(); }, this)), m_close(new CustomCloseButton(
                                                                                 [this] {
                                                                                     if (!m_busy)
                                                                                         close();
                                                                                 },
                                                                                 this)),
      m_spinner(new ProgressSpinner(28, 3, Theme::scheme().primary, this))
{
    // Closing deletes the dialog, together with the content it was given.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);

    auto *heading = new QLabel(title, this);
    // Plain text, so characters such as "<" in a title are never read as markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(22);
    heading->setFont(headingFont);

    auto *body = new QWidget;
    body->setFixedWidth(kContentWidth);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    if (!message.isEmpty()) {
        auto *text = new QLabel(message, body);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        bodyLayout->addWidget(text);
        bodyLayout->addSpacing(20);
    }
    if (content)
        bodyLayout->addWidget(content);
    bodyLayout->addStretch();

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content sits on the dialog's own background.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // The extra width is the vertical scroll bar's, so the bar never narrows the fixed 480-pixel
    // body when it appears.
    scroll->setMinimumWidth(kContentWidth + scroll->verticalScrollBar()->sizeHint().width());
    // As high as the content (wrapped texts as high as they are at the content's width), scrolling
    // beyond the highest.
    const int bodyHeight = bodyLayout->hasHeightForWidth() ? bodyLayout->totalHeightForWidth(kContentWidth)
                                                           : body->sizeHint().height();
    // A body 300 pixels high gives a 300-pixel area; one 900 high is capped at 560 and scrolls.
    scroll->setFixedHeight(std::min(bodyHeight, kMaxContentHeight));

    m_spinner->hide();
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addWidget(m_spinner);
    actions->addWidget(m_save);
    actions->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(scroll, 1);
    layout->addLayout(actions);
}

void CustomConfirmDialog::handleOkButtonClick()
{
    if (m_busy)
        return;
    // Busy is set before the operation runs, so a second click during it returns above.
    setBusy(true);
    if (!m_onConfirm) {
        setBusy(false);
        return;
    }
    QPointer<CustomConfirmDialog> self(this);
    // `done` may come after the dialog was closed and deleted; the guard then skips it.
    m_onConfirm(this, [self] {
        if (self)
            self->setBusy(false);
    });
}

void CustomConfirmDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape would otherwise reject and close the dialog while the operation is still running.
    if (m_busy && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CustomConfirmDialog::closeEvent(QCloseEvent *event)
{
    // The window system's close button waits like "Kapat"; the operation itself may close at any time.
    if (m_busy && event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The spinner takes the place of "Kaydet" in the same row while the operation runs.
void CustomConfirmDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setVisible(!busy);
    m_spinner->setVisible(busy);
}
