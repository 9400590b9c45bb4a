#pragma once

#include "dashboard/recent_day_state.h"
#include "records/currency_sums.h"

#include <QSet>

#include <functional>

// The state of the recent timesheet entries card: the day's entries booked to the claims account,
// their totals, the row whose menu is open and the selection of entries to archive. Loads keep the
// selection mode and the selected ids, also ids whose entries are gone. Each ledger record the
// service pushes reloads the day 600 ms after the last one.
class RecentTalletWidgetState : public RecentDayState
{
    Q_OBJECT
public:
    static constexpr auto kUpdateTag = "RecentTalletWidget-update-debounce";
    static constexpr int kUpdateDelayMs = 600;

    explicit RecentTalletWidgetState(QObject *parent = nullptr);

    // "_id" of the entry whose menu is open; empty when none.
    Observable<QString> menuEntryId;
    Observable<bool> isSelectionMode{false};
    Observable<QSet<QString>> selectedIds;

    // Weighted hours of every entry, searched or not; an unreadable time adds 0 hours.
    double totalWorkHours() const;
    // The sums of "value" of every entry, per currency.
    CurrencySums totalAmount() const;
    // The currency of the first entry, the headline of the total; "TRY" when there is none.
    QString totalCurrency() const;

    // Whether every shown entry is selected and at least one is shown.
    bool allShownSelected() const;
    void startSelectionMode(const QString &id);
    void toggleSelection(const QString &id);
    void selectAll();
    void cancelSelection();
    // Archives the selected entries and reloads on success; then, in every case, leaves selection
    // mode and calls `done`.
    void archiveSelected(std::function<void()> done);
};
