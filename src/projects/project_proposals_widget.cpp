/*
 * Runs a project's proposals tab. A ProposalsListModel over the shared proposal list is shown in a
 * RecordListFrame with a ProposalRowDelegate, and the frame's tap, edit, delete and context-menu
 * actions route to the methods here. m_selectedIndex holds the row being acted on: the delegate
 * reads it, every change repaints the list, tap sets it, and closing the delete dialog clears it.
 * highlightPushedRows ties the model's IdRole and the pushed-proposal item to the Ripple, whose
 * repaintRow signal repaints the list. setProject swaps the project that the add and edit forms
 * receive each time they open.
 */
#include "projects/project_proposals_widget.h"

#include "projects/proposal_form.h"
#include "projects/proposal_form_state.h"
#include "projects/proposal_list_item.h"
#include "projects/proposal_row_delegate.h"
#include "projects/proposals_list_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/record_copy.h"
#include "server/lasting_requests.h"
#include "server/server.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QListView>
#include <QPointer>
#include <QToolButton>

ProjectProposalsWidget::ProjectProposalsWidget(std::shared_ptr<const ProjectModel> project,
                                               RecordList<ProposalModel> &proposals,
                                               RecordList<TasksModel> &tasks, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_tasks(tasks),
      m_model(new ProposalsListModel(proposals, this)), m_ripple(new Ripple(this)),
      m_frame(new RecordListFrame(this))
{
    connect(addButton(), &QToolButton::clicked, this, &ProjectProposalsWidget::openAdd);
    // The delegate reads m_selectedIndex whenever it paints, which is why each change triggers the
    // viewport repaint below.
    m_frame->setRows(m_model,
                     new ProposalRowDelegate(
                         *m_ripple, [this] { return m_selectedIndex.value(); }, listView()),
                     QStringLiteral("proposals"),
                     {[this](int row) { tap(row); }, [this](int row) { openEdit(row); },
                      [this](int row) { confirmDelete(row); },
                      [this](int row, const QPoint &at) { showContextMenu(row, at); }});
    highlightPushedRows(m_model, ProposalsListModel::IdRole, m_ripple, proposalUpdateItem());
    // The whole viewport is repainted, not only the affected row.
    connect(m_ripple, &Ripple::repaintRow, listView()->viewport(), qOverload<>(&QWidget::update));
    m_selectedIndex.listen(this, [this] { listView()->viewport()->update(); });
    // A theme change reruns retranslate, which sets the frame's texts again.
    connect(&Theme::instance(), &Theme::changed, this, &ProjectProposalsWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

ProjectProposalsWidget::~ProjectProposalsWidget() = default;

void ProjectProposalsWidget::setProject(std::shared_ptr<const ProjectModel> project)
{
    m_project = std::move(project);
}

void ProjectProposalsWidget::openAdd()
{
    // A null proposal opens the form for a new one.
    ProposalForm::open(m_project, nullptr, m_tasks);
}

void ProjectProposalsWidget::openEdit(int row)
{
    // A row with no proposal behind it opens nothing.
    if (const auto proposal = m_model->proposal(row))
        ProposalForm::open(m_project, proposal, m_tasks);
}

void ProjectProposalsWidget::tap(int row)
{
    const std::shared_ptr<ProposalModel> proposal = m_model->proposal(row);
    if (!proposal)
        return;
    // The row is marked before the PDF opens and stays marked afterwards; only the delete dialog's
    // close clears it here.
    m_selectedIndex.set(row);
    openProposalPdf(*proposal, this);
}

QDialog *ProjectProposalsWidget::confirmDelete(int row)
{
    const std::shared_ptr<ProposalModel> proposal = m_model->proposal(row);
    // An empty row gives no dialog, so callers must accept a null return.
    if (!proposal)
        return nullptr;
    // The delete sends a copy: the list's proposal (shared with the last pushed one) stays as it is
    // until the service pushes it archived, so a refused delete leaves nothing marked.
    ProposalModel archived = copyRecord(*proposal);
    // Only the copy is marked archived, and it is the record the request sends.
    archived.archived = true;
    const AppLocale locale;
    DeleteConfirmDialog *dialog = DeleteConfirmDialog::show(
        locale.getLang(QStringLiteral("Teklif Sil"), QStringLiteral("L500")),
        locale.getLang(QStringLiteral("Bu teklifi silmek istediğinizden emin misiniz?"),
                       QStringLiteral("L90")),
        new ProposalListItem(*proposal), [archived] {
            // Both callbacks are empty. On success the list only changes once the service pushes
            // the archived proposal, and a failure shows nothing. The copy is captured by value,
            // so it outlives this method.
            server().recordData.run(
                LastingRequests::context(), [] {}, [](const QJsonObject &) {},
                {{"collection", "proposals"}, {"record", archived.toJson()}});
        });
    // The selection is cleared however the dialog closes, confirmed or cancelled.
    connect(dialog, &QDialog::finished, this, [this] { m_selectedIndex.set(-1); });
    return dialog;
}

QMenu *ProjectProposalsWidget::showContextMenu(int row, const QPoint &globalPos)
{
    // An empty row gets no menu and a null return.
    if (!m_model->proposal(row))
        return nullptr;
    // The edit and delete actions look the proposal up again from the row number when chosen.
    return showEditDeleteMenu(
        this, m_selectedIndex, row, globalPos, [this, row] { openEdit(row); },
        [this, row] { confirmDelete(row); });
}

void ProjectProposalsWidget::retranslate()
{
    const AppLocale locale;
    // Sets the frame's header and add-button texts in the current language.
    m_frame->setTexts(locale.getLang(QStringLiteral("Teklif Mektupları"), QStringLiteral("L499")),
                      locale.getLang(QStringLiteral("Teklif Ekle"), QStringLiteral("L497")));
}
