/*
 * Builds a yearly chart card and ties it to a YearLedgerState. It puts a title row (CardTitle plus
 * YearNavigator) over a RecentListArea that holds the chart. One `sync` step reads the state's
 * loading and awaiting flags to decide whether to redraw the chart and what the area shows. It
 * runs once at build, animated, and again on each change of the loading flag, the entries or the
 * language.
 */
#include "dashboard/year_chart_frame.h"

#include "dashboard/card_title.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/year_ledger_state.h"
#include "dashboard/year_navigator.h"
#include "shell/style/material_colors.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

YearChartFrame::Parts YearChartFrame::build(QWidget *card, YearLedgerState &state, char32_t icon,
                                            std::function<QString()> title, QWidget *chart,
                                            std::function<void(bool animated)> draw)
{
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new CardTitle(icon, MaterialColor::Blue, std::move(title), card), 1);
    // The arrows only call selectYear, which sets selectedDate and starts a load; the navigator's
    // label moves when the selectedDate listener below calls setDate.
    auto *navigator = new YearNavigator(
        state.selectedDate.value(), [&state](const QDateTime &date) { state.selectYear(date.date().year()); },
        card);
    titleRow->addWidget(navigator);
    auto *area = new RecentListArea(chart, card);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addLayout(titleRow);
    column->addWidget(area, 1);

    // While a load runs, `draw` is skipped. Once the load ends with the service awaited, the area
    // shows that note instead of the chart.
    const auto sync = [&state, area, draw = std::move(draw)](bool animated) {
        const bool loading = state.isLoading.value();
        if (!loading)
            draw(animated);
        if (!loading && state.isAwaitingService.value())
            area->showAwaitingService();
        else
            area->showFor(loading, true);
    };
    // State and card are captured by reference and pointer, so the state must outlive the card's
    // listeners.
    state.isLoading.listen(card, [sync] { sync(true); });
    state.entries.listen(card, [sync] { sync(false); });
    // Month names, legends and labels follow the language.
    lang().listen(card, [sync] { sync(false); });
    state.selectedDate.listen(card, [navigator](const QDateTime &date) { navigator->setDate(date); });
    // The first draw is animated, like a finished load.
    sync(true);
    return {navigator, area, column};
}
