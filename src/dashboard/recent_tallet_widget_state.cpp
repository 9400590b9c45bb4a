/*
 * Holds the selection and the totals of the recent card on top of RecentDayState, which runs the
 * day query given here. Each selection step writes a whole new value into its observable so that
 * listeners fire; archiveSelected sends the sorted ids to the service and reloads.
 */
#include "dashboard/recent_tallet_widget_state.h"

#include "records/currency_info.h"
#include "records/ledger_model.h"
#include "server/server.h"
#include "utils/global_state.h"
#include "utils/tallet_functions.h"

#include <QJsonArray>

#include <chrono>

RecentTalletWidgetState::RecentTalletWidgetState(QObject *parent)
    : RecentDayState(QStringLiteral("(r.date >= @startdate) AND (r.date < @enddate) AND (r._to == @acoount) "
                                    "AND (r.archived != true)"),
                     QStringLiteral("acoount"), parent)
{
    // Each push restarts the same tagged timer, so a burst of pushes causes a single load.
    ledgerUpdateItem().listen(this, [this] {
        appDebouncer().debounce(
            QString::fromLatin1(kUpdateTag), std::chrono::milliseconds(kUpdateDelayMs), [this] { load(); },
            this);
    });
}

double RecentTalletWidgetState::totalWorkHours() const
{
    double total = 0;
    for (const std::shared_ptr<LedgerModel> &entry : entries.value())
        total += hoursOrZero(entry->id.toString(), [&entry] { return weightedHours(*entry); });
    return total;
}

CurrencySums RecentTalletWidgetState::totalAmount() const
{
    CurrencySums total;
    for (const std::shared_ptr<LedgerModel> &entry : entries.value())
        total.add(ledgerCurrency(*entry), ledgerValue(*entry));
    return total;
}

QString RecentTalletWidgetState::totalCurrency() const
{
    if (entries.value().isEmpty())
        return CurrencyInfo::defaultCode();
    return ledgerCurrency(*entries.value().constFirst());
}

bool RecentTalletWidgetState::allShownSelected() const
{
    const qsizetype shown = filteredEntries().size();
    // The shown != 0 test keeps an empty list from counting as fully selected, since 0 would equal
    // 0.
    return shown != 0 && selectedIds.value().size() == shown;
}

void RecentTalletWidgetState::startSelectionMode(const QString &id)
{
    QSet<QString> ids = selectedIds.value();
    ids.insert(id);
    selectedIds.set(ids);
    isSelectionMode.set(true);
}

void RecentTalletWidgetState::toggleSelection(const QString &id)
{
    QSet<QString> ids = selectedIds.value();
    // remove returns false when the id was absent, so one call both adds and removes; toggling off
    // the last id, e.g. {a} to {}, also leaves selection mode.
    if (!ids.remove(id))
        ids.insert(id);
    selectedIds.set(ids);
    if (ids.isEmpty())
        isSelectionMode.set(false);
}

void RecentTalletWidgetState::selectAll()
{
    // Acts as a toggle: with every shown row selected it clears the set but stays in selection
    // mode; otherwise it replaces the set with the shown ids only, dropping ids hidden by the
    // search.
    if (allShownSelected()) {
        selectedIds.set({});
        return;
    }
    QSet<QString> ids;
    for (const std::shared_ptr<LedgerModel> &entry : filteredEntries())
        ids.insert(entry->id.toString());
    selectedIds.set(ids);
}

void RecentTalletWidgetState::cancelSelection()
{
    selectedIds.set({});
    isSelectionMode.set(false);
}

void RecentTalletWidgetState::archiveSelected(std::function<void()> done)
{
    QStringList selected = selectedIds.value().values();
    // QSet order is unspecified; sorting sends the same ids in the same order.
    selected.sort();
    const QJsonArray ids = QJsonArray::fromStringList(selected);
    // finish is passed as the other callback and also run after the reload on success, so
    // selection mode ends on both paths.
    const auto finish = [this, done] {
        cancelSelection();
        if (done)
            done();
    };
    server().ledgerArchive.run(this, finish,
                               [this, finish](const QJsonObject &) {
                                   load();
                                   finish();
                               },
                               {{QStringLiteral("ids"), ids}});
}
