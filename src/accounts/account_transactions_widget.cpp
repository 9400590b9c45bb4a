/*
 * Builds the account's transactions page: a header with a month selector and a currency filter
 * over a stacked body. The body shows a spinner, a no-data note, the record list or a note that
 * the service is awaited. AccountMonthState owns the month, currency and loading;
 * CurrencyLedgerModel filters the shared ledger list by currency, and a delegate paints each row
 * through AccountTransactionRow. The model's insert, remove and reset signals drive both the body
 * choice and scroll keeping. The menu, details, editor and delete dialog act on the model's shared
 * record instances.
 */
#include "accounts/account_transactions_widget.h"

#include "accounts/account_month_state.h"
#include "accounts/account_transaction.h"
#include "accounts/account_transaction_row.h"
#include "accounts/currency_filter_box.h"
#include "accounts/currency_ledger_model.h"
#include "accounts/ledger_details_dialog.h"
#include "accounts/ledger_edit.h"
#include "records/employee_model.h"
#include "server/month_loader.h"
#include "server/server.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/close_with_opener.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/no_data.h"
#include "shell/controls/painted_row.h"
#include "shell/controls/progress_spinner.h"
#include "shell/controls/record_list_view.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"
#include "utils/user_permission.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <QStackedLayout>
#include <QVBoxLayout>
#include <utility>

AccountTransactionsWidget::AccountTransactionsWidget(RecordObservable<AccountModel> &account,
                                                     RecordList<LedgerModel> &ledgers, QWidget *parent)
    : QWidget(parent),
      m_state(std::make_unique<AccountMonthState>(AccountMonthState::Kind::Transactions, account, ledgers)),
      m_spinner(new ProgressSpinner(40, 4, Theme::scheme().primary)), m_list(new QListView),
      m_noData(new NoData)
{
    // The header: the month selector taking the free width, 16 pixels, the currency filter.
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("transactionsHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    // The selector only hands the month to the state, which loads it; the list follows through the
    // model's signals.
    m_month = new CustomDateTimeLine([this](const QDateTime &date) { m_state->setMonth(date); },
                                     m_state->initialDate(), header);
    m_currency = new CurrencyFilterBox(m_state->currency().value(), header);
    row->addWidget(m_month, 1);
    row->addWidget(m_currency);

    // The model starts from the stored currency, so the rows match the filter before any choice is
    // made.
    m_model = new CurrencyLedgerModel(ledgers, m_state->currency().value(), this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PaintedRowDelegate(
        [this](QPainter &painter, const QRect &rect, int row) {
            if (const std::shared_ptr<LedgerModel> record = m_model->record(row))
                paintRow(painter, rect, *record, !m_menuId.isEmpty() && record->id.toString() == m_menuId);
        },
        AccountTransactionRow::kHeight, m_list));
    setUpRecordListView(m_list, QStringLiteral("transactions"), this,
                        {[this](int row) { tap(row); },
                         {},
                         {},
                         [this](int row, const QPoint &at) { showContextMenu(row, at); }});

    // The spinner page has no field of its own; showBody reaches it through the spinner's parent.
    auto *spinnerBox = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    auto *body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(spinnerBox);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);
    m_awaiting = new AwaitingServiceNote(body, AwaitingServiceNote::Awaited::records);
    m_stack->addWidget(m_awaiting);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(body, 1);

    // Both must change: the model filters the rows, and the state's currency is what paintRow
    // formats the amounts with.
    connect(m_currency, &CurrencyFilterBox::codeChosen, this, [this](const QString &code) {
        m_state->currency().set(code);
        m_model->setCurrency(code);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &AccountTransactionsWidget::showBody);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &AccountTransactionsWidget::showBody);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &AccountTransactionsWidget::showBody);
    keepScrollPosition();
    m_state->loading().listen(this, [this] { showBody(); });
    m_state->loader().isLoaded().listen(this, [this] { showBody(); });
    // Account, theme and language changes need only a repaint, because rows are painted on demand
    // from the current record and locale.
    account.listen(this, [this] { m_list->viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, this, [this] { m_list->viewport()->update(); });
    lang().listen(this, [this] { m_list->viewport()->update(); });
    m_state->showInitialMonth();
    // Run once at the end so the stack matches the state even when no signal fires.
    showBody();
}

AccountTransactionsWidget::~AccountTransactionsWidget() = default;

int AccountTransactionsWidget::menuRow() const
{
    // The menu is tracked by record id, so its row follows the record as rows move.
    return m_model->rowOf(m_menuId);
}

void AccountTransactionsWidget::keepScrollPosition()
{
    // Recorded before each insert or removal, as the base the correction shifts from.
    const auto remember = [this] { m_scrollBefore = m_list->verticalScrollBar()->value(); };
    // Rows that come or go wholly above the first pixel in sight move the view by their height.
    const auto follow = [this](int first, int last, int sign) {
        const int rowHeight = AccountTransactionRow::kHeight;
        // Only rows that start above the scroll offset move the view. Example: with 76-pixel rows
        // scrolled to 200, three rows inserted at 0 to 2 move it to 200 + 228 = 428.
        if (m_scrollBefore <= 0 || first * rowHeight >= m_scrollBefore)
            return;
        // Laying out first gives the scroll bar the new range before the value is set.
        m_list->doItemsLayout();
        m_list->verticalScrollBar()->setValue(m_scrollBefore + sign * (last - first + 1) * rowHeight);
    };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, remember);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, remember);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [follow](const QModelIndex &, int first, int last) { follow(first, last, 1); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [follow](const QModelIndex &, int first, int last) { follow(first, last, -1); });
    // A list changed whole (many rows at once) keeps the record at the top in sight; another month
    // starts at its top.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Kept by id because row numbers mean nothing after a reset. Example: top row 3 at scroll
        // 250 keeps an offset of 250 − 228 = 22.
        const QModelIndex top = m_list->indexAt(QPoint(1, 1));
        m_topBefore = top.isValid() ? top.data(CurrencyLedgerModel::IdRole).toString() : QString();
        m_topOffset = top.isValid()
                          ? m_list->verticalScrollBar()->value() - top.row() * AccountTransactionRow::kHeight
                          : 0;
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // std::exchange clears the remembered id for the next reset. Example: that record now at
        // row 5 scrolls to 5 × 76 + 22 = 402; a record no longer present (another month) scrolls
        // to 0.
        const int row = m_topBefore.isEmpty() ? -1 : m_model->rowOf(std::exchange(m_topBefore, {}));
        m_list->doItemsLayout();
        m_list->verticalScrollBar()->setValue(row < 0 ? 0
                                                      : row * AccountTransactionRow::kHeight + m_topOffset);
    });
}

void AccountTransactionsWidget::paintRow(QPainter &painter, const QRect &rect, const LedgerModel &record,
                                         bool highlighted) const
{
    AccountTransactionRow::paint(painter, rect, record,
                                 {m_state->accountId(), m_state->currency().value(), highlighted});
}

void AccountTransactionsWidget::showBody()
{
    // Chosen in order: the spinner while loading, then the awaiting note, then no data, else the
    // list.
    QWidget *shown = m_list;
    if (m_state->loading().value())
        shown = m_spinner->parentWidget();
    // A month that could not be loaded is no month without records.
    else if (m_state->loader().awaitsService())
        shown = m_awaiting;
    else if (m_model->rowCount() == 0)
        shown = m_noData;
    m_stack->setCurrentWidget(shown);
}

QMenu *AccountTransactionsWidget::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<LedgerModel> record = m_model->record(row);
    const bool mayEdit = UserPermission::hasPermission(QStringLiteral("accounting_edit_records"));
    const bool mayDelete = UserPermission::hasPermission(QStringLiteral("accounting_delete_records"));
    // No menu when the user may neither edit nor delete; otherwise both items are built, each
    // given its own right.
    if (!record || (!mayEdit && !mayDelete))
        return nullptr;
    m_menuId = record->id.toString();
    m_list->viewport()->update();
    auto *menu = new QMenu(this);
    // The menu frees itself once closed, so the returned pointer holds only until then.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [this, record] { editLedger(record); }, Glyph::Edit, mayEdit}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, record] { archiveTask(record); }, Glyph::Delete, mayDelete}
        .item(menu);
    // Closing the menu clears the highlight and repaints the rows.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menuId.clear();
        m_list->viewport()->update();
    });
    menu->popup(globalPos);
    return menu;
}

void AccountTransactionsWidget::tap(int row)
{
    if (const std::shared_ptr<LedgerModel> record = m_model->record(row))
        showLedgerDetailsDialog(*record, EmployeeModel());
}

void AccountTransactionsWidget::editLedger(const std::shared_ptr<LedgerModel> &record)
{
    const bool transfer = AccountTransaction::isTransfer(*record);
    // The title callable holds its own copy of the record, so it can rebuild the title later
    // without the shared instance.
    LedgerEdit::open(*record, transfer, true,
                     [entry = *record] { return AccountTransaction::editTitle(entry); },
                     {AccountTransaction::isExpense(*record), transfer});
}

DeleteConfirmDialog *AccountTransactionsWidget::archiveTask(const std::shared_ptr<LedgerModel> &record)
{
    // The preview paints the same row through paintRow, never highlighted, keeping the shared
    // record alive.
    auto *preview = new PaintedRowWidget(
        [this, record](QPainter &painter, const QRect &rect) { paintRow(painter, rect, *record, false); },
        QSize(DeleteConfirmDialog::kBodyWidth, AccountTransactionRow::kHeight));
    DeleteConfirmDialog *dialog = DeleteConfirmDialog::show(
        AccountTransaction::deleteTitle(*record), AccountTransaction::deleteQuestion(*record), preview,
        [self = QPointer(this), record] {
            if (!self)
                return;
            // The record is the list's shared instance: it stays as it is; its row goes when the
            // service pushes it archived.
            server().ledgerArchive.run(
                self.data(), [] {}, [](const QJsonObject &) {}, {{"ids", QJsonArray{record->id}}});
        });
    // Its copy of the row is painted by this page: the dialog goes with the page (another page chosen,
    // the account's page closed); a reconnection keeps both.
    closeWithOpener(dialog, this);
    return dialog;
}
