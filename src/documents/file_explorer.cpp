/*
 * Assembles the explorer page around one FileExplorerState that the operations, navigation bar,
 * folder list and upload card all read or drive. The tool row switches between the usual and the
 * move buttons by listening to the state's move source directory. The overlay over the list
 * follows the state's listing changes. Texts and icon colours are applied again on a language or
 * theme change. Loading begins on the first show.
 */
#include "documents/file_explorer.h"

#include "documents/explorer_navigation_bar.h"
#include "documents/file_explorer_state.h"
#include "documents/file_operations.h"
#include "documents/folder_list_view.h"
#include "documents/upload_progress_card.h"
#include "shell/controls/awaiting_service_overlay.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A push button tagged with an object name and a "variant" property; its text and icon are set
// later in applyTexts so that language and theme changes can set them again.
QPushButton *toolButton(const QString &name, const QString &variant, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("variant", variant);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// m_state is built first in the initializer list because the operations, bar, list and card bind
// to it; the header declares the members in the same order. The overlay is a child of the list, so
// it sits over the rows.
FileExplorer::FileExplorer(const QString &directory, QWidget *parent)
    : QWidget(parent), m_state(new FileExplorerState(directory, this)),
      m_operations(new FileOperations(*m_state, this)),
      m_newFolder(toolButton(QStringLiteral("newFolder"), QStringLiteral("text"), this)),
      m_upload(toolButton(QStringLiteral("uploadFile"), QStringLiteral("text"), this)),
      m_paste(toolButton(QStringLiteral("paste"), QStringLiteral("filled"), this)),
      m_cancelMove(toolButton(QStringLiteral("cancelMove"), QStringLiteral("text"), this)),
      m_navigation(new ExplorerNavigationBar(*m_state, this)),
      m_list(new FolderListView(*m_state, *m_operations, this)),
      m_card(
          new UploadProgressCard(m_state->uploadTotal(), m_state->uploadSent(), m_state->uploadName(), this)),
      m_awaiting(new AwaitingServiceOverlay(m_list)), m_divider(new QWidget(this))
{
    // Runs whenever a listing starts or ends, so the overlay appears once a failed listing has
    // stopped and goes away when the next one begins.
    connect(m_state, &FileExplorerState::listingChanged, this,
            [this] { m_awaiting->setAwaiting(m_state->awaitsService()); });
    connect(m_newFolder, &QPushButton::clicked, m_operations, &FileOperations::newFolder);
    connect(m_upload, &QPushButton::clicked, this, [this] { m_state->uploadFileAndGetProgress(this); });
    connect(m_paste, &QPushButton::clicked, m_operations, &FileOperations::moveFolderAndFile);
    connect(m_cancelMove, &QPushButton::clicked, m_operations, &FileOperations::cancelMove);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(8);
    tools->addWidget(m_newFolder);
    tools->addWidget(m_upload);
    tools->addWidget(m_paste);
    tools->addWidget(m_cancelMove);
    tools->addStretch(1);
    // Called once here so the buttons are right before the first change arrives.
    showMoveMode();
    m_state->moveSourceDirectory().listen(this, [this] { showMoveMode(); });

    m_divider->setFixedHeight(1);
    m_divider->setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 12);
    column->setSpacing(8);
    column->addLayout(tools);
    column->addWidget(m_navigation);
    column->addWidget(m_divider);
    column->addWidget(m_list, 1);
    column->addWidget(m_card, 0, Qt::AlignHCenter);

    applyTexts();
    lang().listen(this, [this] { applyTexts(); });
    connect(&Theme::instance(), &Theme::changed, this, [this] { applyTexts(); });
}

void FileExplorer::applyTexts()
{
    QPalette dividerColours = m_divider->palette();
    dividerColours.setColor(QPalette::Window, Theme::scheme().outlineVariant);
    m_divider->setPalette(dividerColours);
    const AppLocale locale;
    // Dark schemes get white tool icons and light ones the primary colour; the paste button is the
    // filled one and takes the on-primary colour.
    const QColor textColour = Theme::scheme().dark ? QColor(Qt::white) : Theme::scheme().primary;
    m_newFolder->setText(locale.getLang(QStringLiteral("Yeni Klasör"), QStringLiteral("L566")));
    m_newFolder->setIcon(MaterialIcons::icon(Glyph::CreateNewFolder, textColour, 20));
    m_upload->setText(locale.getLang(QStringLiteral("Dosya Yükle"), QStringLiteral("L126")));
    m_upload->setIcon(MaterialIcons::icon(Glyph::FileUpload, textColour, 20));
    m_paste->setText(locale.getLang(QStringLiteral("Yapıştır"), QStringLiteral("L555")));
    m_paste->setIcon(MaterialIcons::icon(Glyph::ContentPaste, Theme::scheme().onPrimary, 20));
    m_cancelMove->setText(locale.getLang(QStringLiteral("İptal"), QStringLiteral("L239")));
}

void FileExplorer::showMoveMode()
{
    // Move mode is on exactly when a source directory is stored. For example, after "Taşı" on an
    // entry in "/corvana/home/A", only Yapıştır and İptal are visible.
    const bool moving = !m_state->moveSourceDirectory().value().isEmpty();
    m_newFolder->setVisible(!moving);
    m_upload->setVisible(!moving);
    m_paste->setVisible(moving);
    m_cancelMove->setVisible(moving);
}

// The home frame builds the pages next to the shown one early; the explorer loads once it is seen.
void FileExplorer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // start returns at once after its first call, so later shows do not list the tree again.
    m_state->start();
}
