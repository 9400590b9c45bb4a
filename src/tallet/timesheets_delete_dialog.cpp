/*
 * Shows a modal delete confirmation over the program window, puts the count into the question and
 * passes the delete button's click to onDelete together with a done callback. While that request
 * runs the dialog is busy: both buttons are disabled and reject is ignored, so the dialog cannot
 * be dismissed. done clears the busy flag and accepts, and WA_DeleteOnClose then frees the dialog.
 */
#include "tallet/timesheets_delete_dialog.h"

#include "shell/controls/custom_close_button.h"
#include "shell/controls/window_host.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/user_permission.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TimesheetsDeleteDialog *TimesheetsDeleteDialog::show(int count, OnDelete onDelete, const QString &title,
                                                     const QString &question)
{
    auto *dialog = new TimesheetsDeleteDialog(count, std::move(onDelete), title, question, WindowHost::get());
    // open() returns at once, so the caller receives the pointer while the dialog is still
    // showing.
    dialog->open();
    return dialog;
}

TimesheetsDeleteDialog::TimesheetsDeleteDialog(int count, OnDelete onDelete, QString title, QString question,
                                               QWidget *parent)
    : QDialog(parent), m_onDelete(std::move(onDelete))
{
    // Because the dialog deletes itself on close, the done callback guards its access with a
    // QPointer rather than using this.
    setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    // The empty defaults of show select the localised timesheet texts.
    if (title.isEmpty())
        title = locale.getLang(QStringLiteral("Seçili Talletları Sil"), QStringLiteral("L459"));
    if (question.isEmpty()) {
        question = locale.getLang(QStringLiteral("{0} talletı silmek istediğinizden emin misiniz?"),
                                  QStringLiteral("L609"));
    }
    setWindowTitle(title);
    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(22);
    heading->setFont(headingFont);
    // Every "{0}" is replaced: a count of 3 turns each one into "3". Plain text keeps the title
    // and question from being read as rich text.
    auto *text = new QLabel(question.replace(QLatin1String("{0}"), QString::number(count)), this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(360);

    // The close button goes through reject, so the busy rule applies to it as well.
    m_close = new CustomCloseButton([this] { reject(); }, this);
    m_delete = new QPushButton(locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")), this);
    m_delete->setProperty("variant", "text");
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::scheme().error.name()));
    // The permission is checked only here, when the button is built.
    m_delete->setEnabled(UserPermission::hasPermission(QStringLiteral("accounting_delete_records")));
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // The flag is set before onDelete runs, so a done that is called at once, inside onDelete,
        // still finds busy set and clears it before accepting.
        m_busy = true;
        m_delete->setEnabled(false);
        m_close->setEnabled(false);
        // If the dialog is destroyed before the request ends, the QPointer is null and a late done
        // does nothing.
        m_onDelete([dialog = QPointer(this)] {
            if (!dialog)
                return;
            dialog->m_busy = false;
            // accept is not blocked by the busy flag; the buttons stay disabled until the dialog
            // closes.
            dialog->accept();
        });
    });

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addWidget(m_delete);
    actions->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addLayout(actions);
    // A fixed size constraint sizes the dialog to its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TimesheetsDeleteDialog::reject()
{
    if (!m_busy)
        QDialog::reject();
}
