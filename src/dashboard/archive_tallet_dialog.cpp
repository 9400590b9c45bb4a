/*
 * Builds the archive confirmation: a heading, a message with the entry count, and a row with the
 * delete and close buttons. Delete disables both buttons and hands the caller a close callback.
 * The dialog stays open until the caller runs that callback, which first checks through a QPointer
 * that the dialog still exists.
 */
#include "dashboard/archive_tallet_dialog.h"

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

namespace {

constexpr int kBodyWidth = 400;

} // namespace

ArchiveTalletDialog *ArchiveTalletDialog::show(int count,
                                               std::function<void(std::function<void()> close)> onArchive)
{
    // Parented to the program window and deleted on close through WA_DeleteOnClose, so the
    // returned pointer is valid only while the dialog is open.
    auto *dialog = new ArchiveTalletDialog(count, std::move(onArchive), WindowHost::get());
    // open() shows the dialog window-modal and returns at once, unlike exec().
    dialog->open();
    return dialog;
}

ArchiveTalletDialog::ArchiveTalletDialog(int count,
                                         std::function<void(std::function<void()> close)> onArchive,
                                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ArchiveTalletDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    const QString title = locale.getLang(QStringLiteral("Seçili Talletları Sil"), QStringLiteral("L459"));
    setWindowTitle(title);

    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(22);
    heading->setFont(headingFont);

    auto *message = new QLabel(locale
                                   .getLang(QStringLiteral("{0} talletı silmek istediğinizden emin misiniz?"),
                                            QStringLiteral("L609"))
                                   .replace(QStringLiteral("{0}"), QString::number(count)),
                               this);
    message->setObjectName(QStringLiteral("message"));
    // Plain text, so the translated message and count are never read as markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setFixedWidth(kBodyWidth);

    m_archive = new QPushButton(locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")), this);
    m_archive->setObjectName(QStringLiteral("archiveButton"));
    m_archive->setCursor(Qt::PointingHandCursor);
    // Without the delete permission the button stays disabled and is drawn in the outline colour.
    m_archive->setEnabled(UserPermission::hasPermission(QStringLiteral("accounting_delete_records")));
    const auto applyColour = [this] {
        m_archive->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; } QPushButton:disabled { color: %2; }")
                .arg(Theme::scheme().error.name(), Theme::scheme().outline.name()));
    };
    applyColour();
    // Reapplied on every theme change, so the error and disabled colours follow the current
    // scheme.
    connect(&Theme::instance(), &Theme::changed, this, applyColour);
    m_close = new CustomCloseButton([this] { reject(); }, this);

    connect(m_archive, &QPushButton::clicked, this, [this, onArchive = std::move(onArchive)] {
        // Both buttons stay disabled while the archive runs, so a second click cannot start it
        // again.
        m_archive->setEnabled(false);
        m_close->setEnabled(false);
        QPointer<ArchiveTalletDialog> self(this);
        onArchive([self] {
            // The callback may run after the dialog is gone; the QPointer is then null and nothing
            // happens.
            if (self)
                self->accept();
        });
    });

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addWidget(m_archive);
    actions->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(message);
    layout->addLayout(actions);
    // The dialog takes exactly the size of its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
