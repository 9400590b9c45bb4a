/*
 * Builds the project page's contractor tab on a `RecordListFrame`. The list model is wired to a
 * row delegate that paints each row with `ProjectContractorListItem::paint` in the project's
 * currency. Frame callbacks route a tap to `openLink`, a removal to `archiveContractor` and a
 * context request to `showContextMenu`. `m_selectedIndex` marks the row whose menu is open and
 * triggers repaints. Adding and removing only send records to the service; the rows change when
 * the pushed list changes.
 */
#include "projects/project_contractors_widget.h"

#include "contractors/desktop_project_contractor_account.h"
#include "project_widgets/record_row_delegate.h"
#include "projects/project_contractor_add_dialog.h"
#include "projects/project_contractor_list_item.h"
#include "projects/project_contractors_list_model.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/record_copy.h"
#include "server/lasting_requests.h"
#include "server/server.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigate_to_record_page.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The removal's note, in italics in the error colour, over the link's tile.
QWidget *removalPreview(QWidget *tile)
{
    // The preview is created without a parent and is handed to the confirmation dialog together
    // with the tile.
    auto *preview = new QWidget;
    auto *column = new QVBoxLayout(preview);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *note = new QLabel(
        AppLocale().getLang(QStringLiteral("Not: Bu yükleniciye bu projeden eklenen bakiye sıfırlanacaktır."),
                            QStringLiteral("L330")));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().error);
    note->setPalette(palette);
    column->addWidget(note);
    column->addWidget(tile);
    return preview;
}

} // namespace

ProjectContractorsWidget::ProjectContractorsWidget(std::shared_ptr<ProjectModel> project,
                                                   RecordList<ProjectContractorsModel> &links,
                                                   DesktopNavigatorController *navigator, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_links(links), m_navigator(navigator),
      m_model(new ProjectContractorsListModel(links, this)), m_frame(new RecordListFrame(this))
{
    setObjectName(QStringLiteral("contractors"));
    connect(addButton(), &QToolButton::clicked, this, [this] { showAddContractorDialog(); });

    // The delegate marks the row equal to `m_selectedIndex` as selected. The callback slots are
    // tap, an empty second slot, removal and context menu.
    m_frame->setRows(
        m_model,
        new RecordRowDelegate<ProjectContractorsModel>(
            [this](const QModelIndex &index) { return m_model->record(index.row()); },
            [this](QPainter &painter, const QRect &rect, const ProjectContractorsModel &link, bool selected) {
                ProjectContractorListItem::paint(painter, rect, link, *m_model->contractorOf(link),
                                                 currency(), selected);
            },
            ProjectContractorListItem::kHeight, [this] { return m_selectedIndex.value(); }, listView()),
        QStringLiteral("contractors"),
        {[this](int row) { openLink(row); },
         {},
         [this](int row) { archiveContractor(row); },
         [this](int row, const QPoint &at) { showContextMenu(row, at); }});
    // A change of the marked row repaints the viewport so the highlight follows the menu.
    m_selectedIndex.listen(this, [this] { listView()->viewport()->update(); });
    // Texts are set again on theme and language changes, and once at the end of construction.
    connect(&Theme::instance(), &Theme::changed, this, &ProjectContractorsWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });

    retranslate();
}

ProjectContractorsWidget::~ProjectContractorsWidget() = default;

void ProjectContractorsWidget::setProject(std::shared_ptr<ProjectModel> project)
{
    m_project = std::move(project);
    // Rows read `currency()` at paint time, so a repaint is enough to pick up the new project's
    // currency.
    listView()->viewport()->update();
}

QString ProjectContractorsWidget::currency() const
{
    // "TRY" is used when there is no project or its currency is empty.
    return m_project && !m_project->defaultCurrency.isEmpty() ? m_project->defaultCurrency
                                                              : QStringLiteral("TRY");
}

ProjectContractorAddDialog *ProjectContractorsWidget::showAddContractorDialog()
{
    // The dialog reads the links as they are at this moment to decide which contractors to offer.
    return ProjectContractorAddDialog::show(m_project, m_links);
}

void ProjectContractorsWidget::openLink(int row)
{
    const std::shared_ptr<ProjectContractorsModel> link = m_model->record(row);
    if (!link)
        return;
    const std::shared_ptr<ContractorModel> contractor = m_model->contractorOf(*link);
    // The contractor's name function is passed along for the page's title; a missing contractor
    // arrives here as an empty model.
    navigateToRecordPage(this, m_navigator, new DesktopProjectContractorAccount(m_project, link, contractor),
                         *contractor, contractorChanges(), &ProjectContractorListItem::name);
}

DeleteConfirmDialog *ProjectContractorsWidget::archiveContractor(int row)
{
    const std::shared_ptr<ProjectContractorsModel> link = m_model->record(row);
    if (!link)
        return nullptr;
    // The removal sends a copy marked archived: the list's link is the pushed instance that every
    // screen shares, and it stays live until the service's push says otherwise.
    ProjectContractorsModel archived = copyRecord(*link);
    archived.archived = true;
    const AppLocale locale;
    // The JSON is captured when the dialog opens, and the request runs in
    // `LastingRequests::context()` rather than the widget's context.
    return DeleteConfirmDialog::show(
        locale.getLang(QStringLiteral("Yükleniciyi Sil"), QStringLiteral("L601")),
        locale.getLang(QStringLiteral("Bu yükleniciyi bu projeden silmek istiyor musunuz?"),
                       QStringLiteral("L94")),
        removalPreview(new ProjectContractorListItem(link, m_model->contractorOf(*link))),
        [record = archived.toJson()] {
            // The push of the archived link removes its row; the answer itself needs nothing.
            server().recordData.run(LastingRequests::context(), {}, [](const QJsonObject &) {},
                                    {{"collection", "project_contractors"}, {"record", record}});
        });
}

QMenu *ProjectContractorsWidget::showContextMenu(int row, const QPoint &globalPos)
{
    if (!m_model->record(row))
        return nullptr;
    // The row stays marked while the menu is open; `aboutToHide` resets it to -1.
    m_selectedIndex.set(row);
    auto *menu = new QMenu(this);
    // Each menu deletes itself once closed, so repeated right-clicks do not pile up menus.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ContextMenuItem{AppLocale().getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, row] { archiveContractor(row); }, Glyph::Delete}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] { m_selectedIndex.set(-1); });
    menu->popup(globalPos);
    return menu;
}

void ProjectContractorsWidget::retranslate()
{
    const AppLocale locale;
    // Sets the frame's title and the add button's text in the current language.
    m_frame->setTexts(locale.getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597")),
                      locale.getLang(QStringLiteral("Yüklenici Ekle"), QStringLiteral("L592")));
}
