#include "contractors/contractor_payments_widget.h"

#include "accounts/ledger_add.h"
#include "accounts/ledger_details_dialog.h"
#include "accounts/ledger_edit.h"
#include "projects/payment_row_delegate.h"
#include "projects/payments_list_model.h"
#include "projects/project_payment_list_item.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "server/balance_update.h"
#include "server/server.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/record_list_view.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/user_permission.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kEditIcon = 0xE3C9;   // edit
constexpr char32_t kDeleteIcon = 0xE872; // delete

} // namespace

ContractorPaymentsWidget::ContractorPaymentsWidget(std::shared_ptr<const ProjectContractorsModel> link,
                                                   std::shared_ptr<const ContractorModel> contractor,
                                                   RecordList<LedgerModel> &payments, QWidget *parent)
    : QWidget(parent), m_link(std::move(link)), m_contractor(std::move(contractor)),
      m_model(new PaymentsListModel(payments, this)), m_header(new ListHeaderBar(this)),
      m_list(new QListView(this)), m_noData(new NoData(this))
{
    connect(m_header->addButton(), &QToolButton::clicked, this,
            &ContractorPaymentsWidget::showAddPaymentDialog);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new PaymentRowDelegate([this] { return m_menuRow.value(); }, m_list));
    setUpRecordListView(m_list, QStringLiteral("payments"), this,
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

    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &ContractorPaymentsWidget::showListOrEmpty);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ContractorPaymentsWidget::showListOrEmpty);
    m_menuRow.listen(this, [this] { m_list->viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, this, &ContractorPaymentsWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });

    retranslate();
    showListOrEmpty();
}

ContractorPaymentsWidget::~ContractorPaymentsWidget() = default;

void ContractorPaymentsWidget::setValues(std::shared_ptr<const ProjectContractorsModel> link,
                                         std::shared_ptr<const ContractorModel> contractor)
{
    m_link = std::move(link);
    m_contractor = std::move(contractor);
}

QToolButton *ContractorPaymentsWidget::addButton() const
{
    return m_header->addButton();
}

QString ContractorPaymentsWidget::editTitle()
{
    return AppLocale().getLang(QStringLiteral("Ödeme Düzenle"), QStringLiteral("L646"));
}

void ContractorPaymentsWidget::showAddPaymentDialog()
{
    if (!m_link || !m_link->id)
        return;
    LedgerAdd::Options options;
    options.targetEnabled = false;
    LedgerAdd::open(QStringLiteral("accounts/main"), *m_link->id, false, SourceListType::accounts,
                    SourceListType::projectcontractors,
                    AppLocale().getLang(QStringLiteral("Ödeme Ekle"), QStringLiteral("L625")), options);
}

void ContractorPaymentsWidget::showEditPaymentDialog(int row)
{
    if (const std::shared_ptr<LedgerModel> entry = m_model->record(row))
        LedgerEdit::open(*entry, false, false, editTitle());
}

void ContractorPaymentsWidget::archivePayment(int row)
{
    const std::shared_ptr<LedgerModel> entry = m_model->record(row);
    if (!entry)
        return;
    const QString id = entry->id.toString();
    // The balances to recompute once the record is archived: those of the link, its contractor and
    // its project as they stand now.
    const std::optional<QString> contractorId = m_contractor ? m_contractor->id : std::nullopt;
    const std::optional<QString> linkId = m_link ? m_link->id : std::nullopt;
    const std::optional<QString> projectId = m_link ? m_link->projectId : std::nullopt;
    const AppLocale locale;
    DeleteConfirmDialog::show(
        locale.getLang(QStringLiteral("Ödeme Sil"), QStringLiteral("L626")),
        locale.getLang(QStringLiteral("Bu ödemeyi silmek istediğinizden emin misiniz?"),
                       QStringLiteral("L95")),
        new ProjectPaymentListItem(entry, false, false, {}), [id, contractorId, linkId, projectId] {
            // The request outlives this tab: a balance must follow the archive even when the page
            // has been closed meanwhile.
            server().ledgerArchive.run(QCoreApplication::instance(), {},
                                       [contractorId, linkId, projectId](const QJsonObject &) {
                                           updateBalances(contractorId, linkId, projectId);
                                       },
                                       {{"ids", QJsonArray{id}}});
        });
}

QMenu *ContractorPaymentsWidget::showContextMenu(int row, const QPoint &globalPos)
{
    if (!m_model->record(row))
        return nullptr;
    m_menuRow.set(row);
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [this, row] { showEditPaymentDialog(row); }, kEditIcon,
                    UserPermission::hasPermission(QStringLiteral("accounting_edit_records"))}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, row] { archivePayment(row); }, kDeleteIcon,
                    UserPermission::hasPermission(QStringLiteral("accounting_delete_records"))}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuRow.set(-1); });
    menu->popup(globalPos);
    return menu;
}

void ContractorPaymentsWidget::tap(int row)
{
    if (const std::shared_ptr<LedgerModel> entry = m_model->record(row))
        showLedgerDetailsDialog(*entry, EmployeeModel());
}

void ContractorPaymentsWidget::showListOrEmpty()
{
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget *>(m_noData) : m_list);
}

bool ContractorPaymentsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int row = m_list->currentIndex().row();
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            tap(row);
            return true;
        }
        if (row >= 0 && key == Qt::Key_Delete &&
            UserPermission::hasPermission(QStringLiteral("accounting_delete_records"))) {
            archivePayment(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ContractorPaymentsWidget::retranslate()
{
    const AppLocale locale;
    m_header->title()->setText(locale.getLang(QStringLiteral("Ödemeler"), QStringLiteral("L628")));
    m_header->setAddText(locale.getLang(QStringLiteral("Ödeme Ekle"), QStringLiteral("L625")));
    m_list->viewport()->update();
}
