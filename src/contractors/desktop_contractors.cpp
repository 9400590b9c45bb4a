/*
 * Builds the contractors list page on top of ListPage. The constructor hands ListPage a Setup of
 * titles, actions and filters, together with the state's filter model and a row painter. Every row
 * action then reads its contractor through model()->contractor(row), which can yield null, and
 * does nothing for a null one. Opening a row pushes a contractor page through the state's
 * navigator, the row menu offers editing and the archive toggle, and the export copies the rows
 * currently shown. An event filter on the list viewport turns a left click on a phone chip into
 * launching that number instead of opening the row.
 */
#include "contractors/desktop_contractors.h"

#include "contractors/contractor_activation.h"
#include "contractors/contractor_add.h"
#include "contractors/contractor_list_item.h"
#include "contractors/contractors_filter_model.h"
#include "contractors/desktop_contractor_project.h"
#include "contractors/desktop_contractors_state.h"
#include "records/contractor_model.h"
#include "reports/list_workbooks.h"
#include "shell/controls/context_menu_item.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigate_to_record_page.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QListView>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Used both for the Setup's root title and as the export's title, so the two always come from the
// same lookup.
QString rootTitle()
{
    return AppLocale().getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597"));
}

} // namespace

// m_state is created in the initializer list because the Setup's lambdas, build() and model()
// below all read it.
DesktopContractors::DesktopContractors(QWidget *parent)
    : ListPage(parent), m_state(new DesktopContractorsState(this))
{
    Setup setup;
    setup.listName = QStringLiteral("contractors");
    setup.rootTitle = rootTitle;
    // Evaluated later by ListPage, so it follows whatever filter the state holds at that moment.
    setup.filteredTitle = [this] { return m_state->filteredTitle(); };
    setup.newText = [] {
        return AppLocale().getLang(QStringLiteral("Yeni Yüklenici"), QStringLiteral("L574"));
    };
    setup.onNew = [] { ContractorAdd::open(); };
    setup.onExport = [this] { exportExcel(); };
    // These keys are what the state stores as its filter; filterTitle only tells "inactive" apart,
    // so any other key gets the root title.
    setup.filters = {{QStringLiteral("active"), Glyph::Engineering},
                     {QStringLiteral("inactive"), Glyph::Person}};
    setup.filterTitle = &DesktopContractorsState::filterTitle;
    build(setup, *m_state, model(),
          rowDelegate(ContractorListItem::kHeight,
                      [this](QPainter &painter, const QRect &rect, const QModelIndex &index,
                             ListRowPaint::Background background) {
                          // A null contractor leaves the row without contractor drawing instead of
                          // dereferencing it.
                          if (const auto contractor = model()->contractor(index.row()))
                              ContractorListItem::paint(painter, rect, *contractor, background);
                      }));
    // Item clicks and moves arrive at the viewport, not at the view, so the filter goes there.
    // Mouse tracking makes MouseMove arrive with no button held, so the cursor can change on
    // hover.
    listView()->viewport()->installEventFilter(this);
    listView()->viewport()->setMouseTracking(true);
}

DesktopContractors::~DesktopContractors() = default;

ContractorsFilterModel *DesktopContractors::model() const
{
    return m_state->model();
}

ContractorsListModel *DesktopContractors::sourceModel() const
{
    return m_state->sourceModel();
}

void DesktopContractors::openRow(int row)
{
    const std::shared_ptr<ContractorModel> contractor = model()->contractor(row);
    if (!contractor)
        return;
    DesktopNavigatorController *navigator = m_state->navigator();
    navigateToRecordPage(this, navigator, new DesktopContractorProject(contractor, navigator), *contractor,
                         contractorChanges(), &ContractorListItem::title);
}

QMenu *DesktopContractors::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<ContractorModel> contractor = model()->contractor(row);
    if (!contractor)
        return nullptr;
    // A contractor without an id gets a menu keyed by an empty string.
    QMenu *menu = rowMenu(contractor->id.value_or(QString()));
    const AppLocale l;
    ContextMenuItem{l.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [contractor] { ContractorAdd::open(contractor); }, Glyph::Edit}
        .item(menu);
    // A missing flag counts as active, so the toggle then offers to make the contractor passive.
    const bool archived = contractor->archived.value_or(false);
    ContextMenuItem{archived ? l.getLang(QStringLiteral("Aktif Yüklenici Yap"), QStringLiteral("L26"))
                             : l.getLang(QStringLiteral("Pasif Yüklenici Yap"), QStringLiteral("L354")),
                    [contractor] { archivedContractor(contractor); },
                    archived ? Glyph::CheckCircle : Glyph::Archive}
        .item(menu);
    // popup() returns at once; the caller gets the menu back.
    menu->popup(globalPos);
    return menu;
}

QFuture<void> DesktopContractors::exportExcel()
{
    QList<ContractorModel> rows;
    // shown() gives the filtered rows in page order; each record is copied into a value list for
    // the generator.
    for (const std::shared_ptr<ContractorModel> &contractor : model()->shown())
        rows.append(*contractor);
    // Always under the page's own title, whichever filter is on.
    return generateContractorListExcel(rows, rootTitle());
}

bool DesktopContractors::eventFilter(QObject *watched, QEvent *event)
{
    QListView *list = listView();
    if (watched == list->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove)) {
        // A phone chip opens its number's link in place of the row's page.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = list->indexAt(pos);
        // An invalid index has row -1, which yields a null contractor and so an empty number.
        const std::shared_ptr<ContractorModel> contractor = model()->contractor(index.row());
        const QString number =
            contractor ? ContractorListItem::numberAt(list->visualRect(index), *contractor, pos) : QString();
        if (event->type() == QEvent::MouseMove) {
            // The hand cursor shows over any row, not only over a chip, since every row can be
            // opened.
            list->viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (!number.isEmpty() && mouse->button() == Qt::LeftButton) {
            ContractorListItem::launchUrl(number);
            // Returning true consumes the release, so ListPage never opens the row under the chip.
            // Every other event, and every other button, falls through to ListPage.
            return true;
        }
    }
    return ListPage::eventFilter(watched, event);
}
