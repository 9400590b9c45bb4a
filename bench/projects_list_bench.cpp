// The projects page over 10,000 projects of the global list.
//
// Measures how long one search keystroke and one pushed project take to re-filter, re-sort and
// re-show the page's rows (median and fastest of several runs), for the name order and the
// newest-first order. The frame budget is 16 ms.

#include "bench_timing.h"

#include "projects/desktop_projects.h"
#include "projects/desktop_projects_state.h"
#include "records/project_model.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr int Projects = 10000;
constexpr int Runs = 21;

std::shared_ptr<ProjectModel> project(int i)
{
    auto record = std::make_shared<ProjectModel>();
    record->id = QStringLiteral("projects/p%1").arg(i);
    record->name = QStringLiteral("köprü onarımı %1 %2").arg(i % 97).arg(i);
    record->owner = QStringLiteral("ahmet yılmaz");
    record->archived = i % 5 == 0;
    record->createdAt = 1700000000000LL + qint64(i) * 60000;
    record->balance = CurrencyRates::zero();
    return record;
}

void report(const char *what, const Figures &figures)
{
    std::printf("%-38s median %6.2f ms, fastest %6.2f ms (budget 16 ms)\n", what, figures.median,
                figures.fastest);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The chosen orders go to a scratch preference store, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QList<std::shared_ptr<ProjectModel>> all;
    for (int i = 0; i < Projects; ++i)
        all.append(project(i));
    projectList().replaceAll(all);

    DesktopProjects page;
    page.resize(1400, 900);
    page.show();
    for (SortOption order : {SortOption::nameAsc, SortOption::dateNewest}) {
        page.state().updateSortOption(order);
        const char *name = order == SortOption::nameAsc ? "name order" : "newest first";
        std::printf("%s, %d projects, %d shown\n", name, Projects, int(page.state().shown().size()));
        int keystroke = 0;
        report("search keystroke", measure(Runs, [&] {
                   // Typing and deleting one letter in turn; every active project matches both.
                   page.state().search().set(++keystroke % 2 ? QStringLiteral("onarım")
                                                             : QStringLiteral("onarımı"));
               }));
        page.state().search().set(QString());
        int pushed = 0;
        report("pushed project", measure(Runs, [&] {
                   const int row = (pushed++ * 397) % Projects;
                   auto renamed = std::make_shared<ProjectModel>(*projectList().at(row));
                   renamed->name = QStringLiteral("yeni ad %1").arg(pushed);
                   projectList().replaceAt(row, renamed);
               }));
    }
    page.state().updateSortOption(SortOption::nameAsc);
    projectList().replaceAll({});
    return 0;
}
