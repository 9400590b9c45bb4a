#include "projects/project_proposals_widget.h"

#include "projects/proposal_form.h"
#include "projects/proposal_form_state.h"
#include "projects/proposal_list_item.h"
#include "projects/proposal_row_delegate.h"
#include "projects/proposals_list_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/record_copy.h"
#include "server/server.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/record_list_view.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kEditIcon = 0xE3C9;   // edit
constexpr char32_t kDeleteIcon = 0xE872; // delete

// Sets the last pushed proposal back to a blank one, unless another push has come since. Done
// after the current change has reached every listener, so none of them misses the pushed proposal.
void resetPushedProposal(const std::shared_ptr<ProposalModel> &pushed)
{
    QTimer::singleShot(0, &proposalUpdateItem(), [pushed] {
        if (proposalUpdateItem().value() == pushed)
            proposalUpdateItem().set(std::make_shared<ProposalModel>());
    });
}

} // namespace

ProjectProposalsWidget::ProjectProposalsWidget(std::shared_ptr<const ProjectModel> project,
                                               RecordList<ProposalModel> &proposals,
                                               RecordList<TasksModel> &tasks, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_tasks(tasks),
      m_model(new ProposalsListModel(proposals, this)), m_ripple(new Ripple(this)),
      m_header(new ListHeaderBar(this)), m_title(m_header->title()), m_add(m_header->addButton()),
      m_list(new QListView(this)), m_noData(new NoData(this))
{
    connect(m_add, &QToolButton::clicked, this, &ProjectProposalsWidget::openAdd);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new ProposalRowDelegate(
        *m_ripple, [this] { return m_selectedIndex.value(); }, m_list));
    setUpRecordListView(m_list, QStringLiteral("proposals"), this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { tap(index.row()); });

    auto *body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(body, 1);

    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { highlightPushed(first, last); });
    connect(
        m_model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) { highlightPushed(from.row(), to.row()); });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { highlightPushed(0, m_model->rowCount() - 1); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &ProjectProposalsWidget::showListOrEmpty);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ProjectProposalsWidget::showListOrEmpty);
    connect(m_ripple, &Ripple::repaintRow, m_list->viewport(), qOverload<>(&QWidget::update));
    m_selectedIndex.listen(this, [this] { m_list->viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, this, &ProjectProposalsWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });

    retranslate();
    showListOrEmpty();
    highlightPushed(0, m_model->rowCount() - 1);
}

ProjectProposalsWidget::~ProjectProposalsWidget() = default;

void ProjectProposalsWidget::setProject(std::shared_ptr<const ProjectModel> project)
{
    m_project = std::move(project);
}

void ProjectProposalsWidget::openAdd()
{
    ProposalForm::open(m_project, nullptr, m_tasks);
}

void ProjectProposalsWidget::openEdit(int row)
{
    if (const auto proposal = m_model->proposal(row))
        ProposalForm::open(m_project, proposal, m_tasks);
}

void ProjectProposalsWidget::tap(int row)
{
    const std::shared_ptr<ProposalModel> proposal = m_model->proposal(row);
    if (!proposal)
        return;
    m_selectedIndex.set(row);
    openProposalPdf(*proposal, this);
}

QDialog *ProjectProposalsWidget::confirmDelete(int row)
{
    const std::shared_ptr<ProposalModel> proposal = m_model->proposal(row);
    if (!proposal)
        return nullptr;
    // The delete sends a copy: the list's proposal (shared with the last pushed one) stays as it is
    // until the service pushes it archived, so a refused delete leaves nothing marked.
    ProposalModel archived = copyRecord(*proposal);
    archived.archived = true;
    const AppLocale locale;
    DeleteConfirmDialog *dialog = DeleteConfirmDialog::show(
        locale.getLang(QStringLiteral("Teklif Sil"), QStringLiteral("L500")),
        locale.getLang(QStringLiteral("Bu teklifi silmek istediğinizden emin misiniz?"),
                       QStringLiteral("L90")),
        new ProposalListItem(*proposal), [archived] {
            server().recordData.run(
                QCoreApplication::instance(), [] {}, [](const QJsonObject &) {},
                {{"collection", "proposals"}, {"record", archived.toJson()}});
        });
    connect(dialog, &QDialog::finished, this, [this] { m_selectedIndex.set(-1); });
    return dialog;
}

QMenu *ProjectProposalsWidget::showContextMenu(int row, const QPoint &globalPos)
{
    if (!m_model->proposal(row))
        return nullptr;
    m_selectedIndex.set(row);
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [this, row] { openEdit(row); }, kEditIcon}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, row] { confirmDelete(row); }, kDeleteIcon}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] { m_selectedIndex.set(-1); });
    menu->popup(globalPos);
    return menu;
}

void ProjectProposalsWidget::highlightPushed(int first, int last)
{
    const std::shared_ptr<ProposalModel> pushed = proposalUpdateItem().value();
    const QString id = pushed ? pushed->id.value_or(QString()) : QString();
    if (id.isEmpty())
        return;
    for (int row = first; row <= last; ++row) {
        if (m_model->data(m_model->index(row), ProposalsListModel::IdRole).toString() == id) {
            m_ripple->update(id, true);
            resetPushedProposal(pushed);
            return;
        }
    }
}

void ProjectProposalsWidget::showListOrEmpty()
{
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget *>(m_noData) : m_list);
}

bool ProjectProposalsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int row = m_list->currentIndex().row();
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (row >= 0) {
                tap(row);
                return true;
            }
            break;
        case Qt::Key_F2:
            if (row >= 0) {
                openEdit(row);
                return true;
            }
            break;
        case Qt::Key_Delete:
            if (row >= 0) {
                confirmDelete(row);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectProposalsWidget::retranslate()
{
    const AppLocale locale;
    m_title->setText(locale.getLang(QStringLiteral("Teklif Mektupları"), QStringLiteral("L499")));
    m_header->setAddText(locale.getLang(QStringLiteral("Teklif Ekle"), QStringLiteral("L497")));
    m_list->viewport()->update();
}
