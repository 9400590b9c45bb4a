/*
 * A deletion confirmation with a title, a wrapped message, an optional preview that takes no
 * input, "İptal" and a default "Sil". show opens it window-modal over the program window and runs
 * onDelete once it is accepted. showUntilDone instead keeps the dialog open while the caller
 * works: it disables "Sil" and closes only when the caller reports success. WA_DeleteOnClose makes
 * each dialog delete itself when it closes.
 */
#include "shell/controls/delete_confirm_dialog.h"

#include "shell/controls/window_host.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DeleteConfirmDialog *DeleteConfirmDialog::show(const QString &title, const QString &message, QWidget *preview,
                                               std::function<void()> onDelete)
{
    auto *dialog = new DeleteConfirmDialog(title, message, preview, std::move(onDelete), WindowHost::get());
    dialog->open();
    return dialog;
}

DeleteConfirmDialog *DeleteConfirmDialog::showUntilDone(const QString &title, const QString &message,
                                                        QWidget *preview,
                                                        std::function<void(Finish done)> onDelete)
{
    DeleteConfirmDialog *dialog = show(title, message, preview, {});
    // The constructor's accept connection is removed so a press no longer closes at once; show was
    // given no onDelete, so nothing runs on accepted.
    disconnect(dialog->m_delete, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(dialog->m_delete, &QPushButton::clicked, dialog, [dialog, onDelete = std::move(onDelete)] {
        // Disabled so a second press cannot start a second deletion while the first one runs.
        dialog->m_delete->setEnabled(false);
        // If the dialog was cancelled and deleted before the caller reports, the guard turns the
        // report into nothing.
        onDelete([dialog = QPointer(dialog)](bool succeeded) {
            if (!dialog)
                return;
            if (succeeded)
                dialog->accept();
            else
                dialog->m_delete->setEnabled(true);
        });
    });
    return dialog;
}

DeleteConfirmDialog::DeleteConfirmDialog(const QString &title, const QString &message, QWidget *preview,
                                         std::function<void()> onDelete, QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    const AppLocale locale;

    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(22);
    heading->setFont(headingFont);

    auto *body = new QWidget(this);
    // A fixed width gives the wrapped message and the preview one shared width, whatever their own
    // hints.
    body->setFixedWidth(kBodyWidth);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    auto *text = new QLabel(message, body);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    bodyLayout->addWidget(text);
    if (preview) {
        bodyLayout->addSpacing(16);
        // Reparented, the preview now belongs to the dialog and is deleted with it.
        preview->setParent(body);
        // A copy to look at: it takes neither the pointer nor the focus.
        preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        preview->setFocusPolicy(Qt::NoFocus);
        bodyLayout->addWidget(preview);
    }

    m_cancel = new QPushButton(locale.getLang(QStringLiteral("İptal"), QStringLiteral("L239")), this);
    m_cancel->setProperty("variant", "text");
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_delete = new QPushButton(locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")), this);
    m_delete->setProperty("variant", "filled");
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
    // onDelete runs only on accept, never on İptal or Escape; a null onDelete is skipped.
    connect(this, &QDialog::accepted, this, [onDelete = std::move(onDelete)] {
        if (onDelete)
            onDelete();
    });

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addWidget(m_cancel);
    actions->addWidget(m_delete);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addLayout(actions);
    // The fixed-size constraint makes the dialog take exactly the size of its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
