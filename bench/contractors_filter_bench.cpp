// The contractors page's filter over 5,000 contractors: each key of a name typed letter by letter and
// deleted again re-filters the rows, and each of the four orders re-sorts them. Prints the median and
// the slowest step of each kind; the aim is 10 ms per keystroke.

#include "contractors/contractors_filter_model.h"
#include "contractors/contractors_list_model.h"
#include "records/contractor_model.h"
#include "utils/global_state.h"
#include "utils/sort_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Also the total printed beside the rows shown at the end.
constexpr int Count = 5000;

const QStringList FirstNames{"ahmet", "ayşe", "mehmet", "fatma", "ışık",
                             "şule",  "can",  "deniz",  "emre",  "gül"};
const QStringList LastNames{"yılmaz", "kaya", "demir", "şahin", "çelik", "yıldız", "öztürk", "aydın"};

// The fixed seed 7 gives the same contractors on every run. Names are a first name, a last name,
// "İnşaat" and a number below 1,000, and about one in ten contractors is archived.
void fill()
{
    QRandomGenerator random(7);
    QList<std::shared_ptr<ContractorModel>> contractors;
    for (int i = 0; i < Count; ++i) {
        contractors.append(std::make_shared<ContractorModel>(
            ContractorModel{.id = QStringLiteral("contractors/%1").arg(i),
                            .name = FirstNames[random.bounded(int(FirstNames.size()))] + u' ' +
                                    LastNames[random.bounded(int(LastNames.size()))] +
                                    QStringLiteral(" İnşaat ") + QString::number(random.bounded(1000)),
                            .archived = random.bounded(10) == 0,
                            .createdAt = 1700000000000 + random.bounded(100000000)}));
    }
    // Filled before the list and filter models are built in main.
    contractorList().replaceAll(std::move(contractors));
}

// Asks for the first and the last row, so that the proxy's lazy mapping is built inside the step.
void touch(const ContractorsFilterModel &filter)
{
    const int rows = filter.rowCount();
    // An empty result, e.g. a search matching no name, asks for no row.
    if (rows > 0) {
        filter.contractor(0);
        filter.contractor(rows - 1);
    }
}

// Takes the times by value and sorts them. The median is element size/2, which is the upper middle
// for an even count, e.g. element 45 of 90 keystrokes.
void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %6.2f ms  slowest %6.2f ms  (%zu steps)\n", what, times[times.size() / 2],
                times.back(), times.size());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fill();
    SortManager<std::shared_ptr<ContractorModel>> sortManager(SortOption::nameAsc, contractorListSortKey);
    ContractorsListModel source;
    ContractorsFilterModel filter(&source, sortManager);
    // Timing starts on the active tile, the same tile the tile loop below ends on.
    filter.setFilter(QStringLiteral("active"));

    std::vector<double> keys;
    const QString typed = QStringLiteral("ahmet yıl");
    // "ahmet yıl" has 9 characters: 9 steps type lengths 1 to 9 and 9 steps delete down to 0. That
    // gives 18 keystrokes per round and 90 over five rounds.
    for (int round = 0; round < 5; ++round) {
        for (int length = 1; length <= typed.size(); ++length) {
            QElapsedTimer timer;
            timer.start();
            filter.setSearch(typed.left(length));
            touch(filter);
            keys.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Ends at length 0, which leaves the search empty for the sort and tile steps.
        for (int length = typed.size() - 1; length >= 0; --length) {
            QElapsedTimer timer;
            timer.start();
            filter.setSearch(typed.left(length));
            touch(filter);
            keys.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    report("search keystroke", keys);

    std::vector<double> sorts;
    for (int round = 0; round < 3; ++round) {
        // Each round ends on nameAsc, the order the manager started with. Three rounds give 12
        // timed re-sorts.
        for (SortOption option :
             {SortOption::nameDesc, SortOption::dateOldest, SortOption::dateNewest, SortOption::nameAsc}) {
            QElapsedTimer timer;
            timer.start();
            // The manager's order change, resort and touch are all timed together as one step.
            sortManager.setCurrentSort(option);
            filter.resort();
            touch(filter);
            sorts.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    report("re-sort (all 4 orders)", sorts);

    std::vector<double> tabs;
    for (int round = 0; round < 5; ++round) {
        // Five rounds of two switches give 10 steps, ending on active.
        for (const char *tab : {"inactive", "active"}) {
            QElapsedTimer timer;
            timer.start();
            filter.setFilter(QLatin1String(tab));
            touch(filter);
            tabs.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    report("filter tile switch", tabs);
    // Counts rows after the last switch, with the active tile selected and an empty search.
    std::printf("rows shown at the end: %d of %d\n", filter.rowCount(), Count);
    return 0;
}
