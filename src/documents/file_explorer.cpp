#include "documents/file_explorer.h"

#include "documents/explorer_navigation_bar.h"
#include "documents/file_explorer_state.h"
#include "documents/folder_list_view.h"
#include "documents/upload_progress_card.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kUploadGlyph = 0xE2C6;

} // namespace

FileExplorer::FileExplorer(const QString &directory, QWidget *parent)
    : QWidget(parent), m_state(new FileExplorerState(directory, this)), m_upload(new QPushButton(this)),
      m_navigation(new ExplorerNavigationBar(*m_state, this)), m_list(new FolderListView(*m_state, this)),
      m_card(new UploadProgressCard(*m_state, this)), m_divider(new QWidget(this))
{
    m_upload->setObjectName(QStringLiteral("uploadFile"));
    m_upload->setProperty("variant", QStringLiteral("text"));
    m_upload->setCursor(Qt::PointingHandCursor);
    connect(m_upload, &QPushButton::clicked, this, [this] { m_state->uploadFileAndGetProgress(this); });

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(m_upload);
    tools->addStretch(1);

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
    m_upload->setText(AppLocale().getLang(QStringLiteral("Dosya Yükle"), QStringLiteral("L126")));
    m_upload->setIcon(MaterialIcons::icon(
        kUploadGlyph, Theme::scheme().dark ? QColor(Qt::white) : Theme::scheme().primary, 20));
}

// The home frame builds the pages next to the shown one early; the explorer loads once it is seen.
void FileExplorer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_state->start();
}
