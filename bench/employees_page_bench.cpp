// The employees page over 10,000 employees and 3,000 recent ledger records: a scroll frame (one
// page down and its paint), a search keystroke as a user types a name letter by letter and deletes
// it again (narrowing, row changes and the paint of the visible rows), and a pushed employee
// replacing its row in the list (the model's row update alone, and with a rename that moves the
// row). Median and slowest per step; the aims are 16 ms per frame and keystroke and 2 ms per
// pushed row.

#include "employees/desktop_employees.h"
#include "employees/desktop_employees_state.h"
#include "employees/employees_list_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "shell/controls/expanded_search_bar.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Employees = 10000;
constexpr int Entries = 3000;

const QStringList FirstNames{"ahmet", "ayşe", "mehmet", "fatma", "ışık",
                             "şule",  "can",  "deniz",  "emre",  "gül"};
const QStringList LastNames{"yılmaz", "kaya",   "demir", "şahin",  "çelik",
                            "yıldız", "öztürk", "aydın", "arslan", "doğan"};

// Uses seed 7. Each name ends in the employee's index, so no two names match. About one in ten
// employees is archived, and TRY balances run from -10,000 to 9,999.
void fill()
{
    QRandomGenerator random(7);
    QList<std::shared_ptr<EmployeeModel>> employees;
    for (int i = 0; i < Employees; ++i) {
        const QJsonObject record{{"_id", QStringLiteral("employees/%1").arg(i)},
                                 {"_key", QString::number(i)},
                                 {"name", FirstNames[random.bounded(int(FirstNames.size()))] + u' ' +
                                              LastNames[random.bounded(int(LastNames.size()))] + u' ' +
                                              QString::number(i)},
                                 {"phones", QJsonArray{"+90 555 000 00 00"}},
                                 {"created_at", double(random.bounded(1000000))},
                                 {"archived", random.bounded(10) == 0},
                                 {"balance", QJsonObject{{"TRY", double(random.bounded(20000) - 10000)}}}};
        employees.append(std::make_shared<EmployeeModel>(EmployeeModel::fromJson(record)));
    }
    employeeList().replaceAll(employees);
    QList<std::shared_ptr<LedgerModel>> entries;
    // Noon of today by the app clock. The entries fall 0, 1 or 2 days before it.
    const qint64 today = QDateTime(Clock::today(), QTime(12, 0)).toMSecsSinceEpoch();
    // Builds 3,000 timesheet entries to accounts/claims, each from a random employee.
    for (int i = 0; i < Entries; ++i)
        entries.append(std::make_shared<LedgerModel>(
            LedgerModel::fromJson({{"_id", QStringLiteral("ledger/%1").arg(i)},
                                   {"_from", QStringLiteral("employees/%1").arg(random.bounded(Employees))},
                                   {"_to", "accounts/claims"},
                                   {"tags", QJsonArray{"tallet"}},
                                   {"date", double(today - random.bounded(3) * 86400000LL)}})));
    lastThreeDaysTalletList().replaceAll(entries);
}

// Collects the times of one kind of step.
struct Steps
{
    std::vector<double> times;
    void add(double ms) { times.push_back(ms); }
    // Sorts the times in place. The median is element size/2 and the slowest is the last element.
    void print(const char *what, double aim)
    {
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("%-44s median %7.3f ms  slowest %7.3f ms  (aim %.0f ms, %zu steps)\n", what, median,
                    times.back(), aim, times.size());
    }
};

// Returns the milliseconds of one call of work, converted from nanoseconds.
template<typename Work> double timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QCoreApplication::setOrganizationName(QStringLiteral("corvana-bench"));
    // The device type is set to desktop before the page is built.
    deviceType().set(DeviceType::desktop);
    fill();

    DesktopEmployees page;
    page.resize(1400, 900);
    page.show();
    // Handles the events pending from show once, so the first timed frame does not include them.
    QApplication::processEvents();
    QListView *list = page.listView();
    std::printf("%d employees, %d shown\n", Employees, page.model()->rowCount());

    Steps frames;
    // Times 60 frames, each one page down. QScrollBar clamps at its maximum, so frames after the
    // bottom repaint the last page.
    for (int i = 0; i < 60; ++i)
        frames.add(timed([&] {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() +
                                                list->viewport()->height());
            list->viewport()->repaint();
        }));
    frames.print("scroll frame (one page and its paint)", 16);

    Steps keys;
    // Opens the search bar before typing.
    page.searchBar()->toggle();
    // "mehmet yıl" has 10 characters: 10 keystrokes type it and 10 delete it back to empty. That
    // gives 20 steps, with the median at element 10.
    const QString typed = QStringLiteral("mehmet yıl");
    for (int n = 1; n <= typed.size(); ++n)
        keys.add(timed([&] {
            // setText sets the whole field to the prefix, and the repaint then draws whatever rows
            // remain.
            page.searchBar()->field()->setText(typed.left(n));
            list->viewport()->repaint();
        }));
    for (int n = typed.size() - 1; n >= 0; --n)
        keys.add(timed([&] {
            page.searchBar()->field()->setText(typed.left(n));
            list->viewport()->repaint();
        }));
    keys.print("search keystroke (narrowing and paint)", 16);

    Steps pushes;
    Steps moves;
    QRandomGenerator random(3);
    for (int i = 0; i < 200; ++i) {
        // A random index among all 10,000 employees. The copy is taken from whichever employee the
        // list holds at that index now.
        const qsizetype row = random.bounded(Employees);
        // Only the description differs from the current employee and the name stays the same.
        auto changed = std::make_shared<EmployeeModel>(*employeeList().at(row));
        changed->description = QStringLiteral("güncellendi %1").arg(i);
        pushes.add(timed([&] { employeeList().replaceAt(row, changed); }));
        auto renamed = std::make_shared<EmployeeModel>(*changed);
        // A different name, e.g. "can yeni 5". The replace timed below is the renamed case.
        renamed->name =
            FirstNames[random.bounded(int(FirstNames.size()))] + QStringLiteral(" yeni %1").arg(i);
        // Replaces the row just updated, so each round times an in-place update and then a rename.
        moves.add(timed([&] { employeeList().replaceAt(row, renamed); }));
    }
    pushes.print("pushed row replaced in place", 2);
    moves.print("pushed row renamed (moves)", 2);
    return 0;
}
