/*
 * Builds the dashboard card listing one day's ledger records. A `RecentDayState` runs `kQuery`
 * with a local filter, and a `RecentEntriesModel` exposes its entries to a `QListView` painted by
 * `RecentTransactionDelegate`. A title row carries the search bar, which feeds the state's search,
 * and a `DayNavigator`, which selects the state's date. Changes to loading, entries or search text
 * re-decide through `syncArea` what the list area shows, and tapped rows open the details dialog.
 * The constructor ends by syncing the area and then calling `load`.
 */
#include "dashboard/recent_transactions_widget.h"

#include "accounts/ledger_details_dialog.h"
#include "dashboard/card_title.h"
#include "dashboard/day_navigator.h"
#include "dashboard/recent_day_state.h"
#include "dashboard/recent_entries_model.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/recent_title_row.h"
#include "dashboard/recent_transaction_delegate.h"
#include "dashboard/row_gestures.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/style/material_colors.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace {

// Read again on every language change to refresh the placeholder.
QString searchHint()
{
    return AppLocale().getLang(QStringLiteral("İşlem Ara..."), QStringLiteral("L252"));
}

} // namespace

// Selects records in the half-open day window [startdate, enddate) whose `_to` differs from the
// `account` parameter and that are not archived.
const QString RecentTransactionsWidget::kQuery = QStringLiteral(
    "(r.date >= @startdate) AND (r.date < @enddate) AND (r._to != @account) AND (r.archived != true)");

// `m_state` must exist before `m_model`, which is built from `*m_state`. The member declaration
// order keeps it so. The predicate also drops any record whose `to` is the claims account.
RecentTransactionsWidget::RecentTransactionsWidget(QWidget *parent)
    : QWidget(parent),
      m_state(new RecentDayState(
          kQuery, QStringLiteral("account"),
          [](const LedgerModel &record) { return record.to != QJsonValue(RecentDayState::kClaimsAccount); },
          this)),
      m_model(new RecentEntriesModel(*m_state, false, this))
{
    setObjectName(QStringLiteral("recentTransactions"));
    auto *title = new CardTitle(
        Glyph::Receipt, MaterialColor::Blue,
        [] { return AppLocale().getLang(QStringLiteral("Son İşlemler"), QStringLiteral("L475")); }, this);
    // Each search edit goes to the state. The other two callbacks are left empty.
    m_search = new ExpandedSearchBar({[this](const QString &text) { m_state->setSearch(text); }, {}, {}},
                                     searchHint(), this);
    m_navigator = new DayNavigator(
        m_state->selectedDate.value(), [this](const QDateTime &date) { m_state->selectDate(date); }, this);
    auto *titleRow = new RecentTitleRow(title, m_search, m_navigator, this);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("transactionList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Allowed because the delegate returns the same size for every row.
    m_list->setUniformItemSizes(true);
    // No selection: taps arrive through `RowGestures` instead.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Needed so the delegate receives the hover state and highlights the row under the pointer.
    m_list->setMouseTracking(true);
    // The card's own background shows through the list.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new RecentTransactionDelegate(m_list));
    auto *gestures = new RowGestures(m_list);
    // Only taps are handled here; a tap opens the tapped row's details.
    connect(gestures, &RowGestures::tapped, this,
            [this](const QModelIndex &index) { onTapped(index.row()); });
    m_area = new RecentListArea(m_list, this, AwaitingServiceNote::Awaited::records);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(titleRow);
    column->addWidget(m_area, 1);

    // Any of these three changes can alter whether rows exist or loading is shown, so each one
    // re-syncs the area.
    m_state->isLoading.listen(this, [this] { syncArea(); });
    m_state->entries.listen(this, [this] { syncArea(); });
    m_state->searchText.listen(this, [this] { syncArea(); });
    m_state->selectedDate.listen(this, [this](const QDateTime &date) { m_navigator->setDate(date); });
    lang().listen(this, [this] {
        m_search->field()->setPlaceholderText(searchHint());
        // Repaints the rows so the delegate redraws its texts in the new language.
        m_list->viewport()->update();
    });
    // The area reflects the initial state before loading starts.
    syncArea();
    m_state->load();
}

void RecentTransactionsWidget::onTapped(int row)
{
    const std::shared_ptr<LedgerModel> record = m_model->entry(row);
    // A row with no record is ignored.
    if (!record)
        return;
    // The details window does not use the employee: a blank one stands in.
    EmployeeModel placeholder;
    showLedgerDetailsDialog(*record, placeholder);
}

void RecentTransactionsWidget::syncArea()
{
    // The area decides from three facts: loading, awaiting the service, and whether any row
    // remains after the search.
    m_area->showFor(m_state->isLoading.value(), m_state->isAwaitingService.value(), m_model->rowCount() > 0);
}
