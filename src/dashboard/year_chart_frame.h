#pragma once

#include <functional>

class QString;
class QVBoxLayout;
class QWidget;
class RecentListArea;
class YearLedgerState;
class YearNavigator;

// The frame the yearly chart cards share: the card's title in blue with the year navigator on the
// first line of `column`, and the chart below, shown by a progress indicator while the year loads
// and by the note that its figures are awaited while the year could not be loaded. The
// navigator and the state's year follow each other; `draw` puts the loaded records into the chart after each
// load (animated), each pushed change of the records and each change of language (at once: a push
// does not replay the chart's build-up).
namespace YearChartFrame {

struct Parts
{
    YearNavigator *navigator;
    RecentListArea *area;
    QVBoxLayout *column; // a card puts lines of its own between the title and the chart
};

Parts build(QWidget *card, YearLedgerState &state, char32_t icon, std::function<QString()> title,
            QWidget *chart, std::function<void(bool animated)> draw);

} // namespace YearChartFrame
