// The counterpart picker's search over 20,000 entries (5,000 each of employees, accounts, projects and
// project-contractor links), as a user types a name letter by letter and deletes it again. Prints,
// per key, the narrowing alone and the whole step in the open dialog (narrowing, the list model's
// reset and the first paint of the visible rows), median and slowest of the keys; the aim is
// 16 ms per key.

#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "shell/controls/source_lists.h"
#include "shell/controls/source_select_dialog.h"
#include "shell/controls/source_select_widget.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

// Fills the global employee, account, project, contractor and project-contractor lists with seeded
// random records. It then times building the picker's base list once. The same keystroke texts are
// replayed twice: first through SourceLists::narrow alone, then through the search field of a
// shown SourceSelectDialog with a forced repaint of its list. Each pass reports the median and the
// slowest key through the local Figures.
constexpr int PerKind = 5000;

const QStringList FirstNames{"ahmet", "ayşe", "mehmet", "fatma", "ışık",
                             "şule",  "can",  "deniz",  "emre",  "gül"};
const QStringList LastNames{"yılmaz", "kaya",   "demir", "şahin",  "çelik",
                            "yıldız", "öztürk", "aydın", "arslan", "doğan"};

// A name is one of ten first names, one of ten last names and a number from 0 to 999, so about one
// pick in ten starts with "mehmet" and the early keys match many entries.
QString name(QRandomGenerator &random)
{
    return FirstNames[random.bounded(int(FirstNames.size()))] + u' ' +
           LastNames[random.bounded(int(LastNames.size()))] + u' ' + QString::number(random.bounded(1000));
}

void fill()
{
    // A fixed seed gives every run the same names, so timings can be compared between runs.
    QRandomGenerator random(11);
    QList<std::shared_ptr<EmployeeModel>> employees;
    QList<std::shared_ptr<AccountModel>> accounts;
    QList<std::shared_ptr<ProjectModel>> projects;
    QList<std::shared_ptr<ContractorModel>> contractors;
    QList<std::shared_ptr<ProjectContractorsModel>> links;
    for (int i = 0; i < PerKind; ++i) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QStringLiteral("employees/%1").arg(i);
        employee->name = name(random);
        employee->description = QStringLiteral("Usta");
        employees.append(employee);
        accounts.append(std::make_shared<AccountModel>(AccountModel{
            .id = QStringLiteral("accounts/%1").arg(i), .key = QString::number(i), .name = name(random)}));
        projects.append(std::make_shared<ProjectModel>(
            ProjectModel{.id = QStringLiteral("projects/%1").arg(i), .name = name(random)}));
        contractors.append(std::make_shared<ContractorModel>(
            ContractorModel{.id = QStringLiteral("contractors/%1").arg(i), .name = name(random)}));
        // Link i joins project i to contractor PerKind - 1 - i, so the pairing is reversed: link 0
        // joins projects/0 to contractors/4999.
        links.append(std::make_shared<ProjectContractorsModel>(
            ProjectContractorsModel{.id = QStringLiteral("project_contractors/%1").arg(i),
                                    .projectId = QStringLiteral("projects/%1").arg(i),
                                    .contractorId = QStringLiteral("contractors/%1").arg(PerKind - 1 - i)}));
    }
    // The lists are replaced only once every record exists, with one call per list.
    employeeList().replaceAll(employees);
    accountsList().replaceAll(accounts);
    projectList().replaceAll(projects);
    contractorList().replaceAll(contractors);
    projectContractorsList().replaceAll(links);
}

struct Figures
{
    double median = 0;
    double slowest = 0;
};

// Sorts its own copy of the times. The median is the element at size / 2, so for the 16 keystroke
// texts it is index 8 of the sorted times, the upper of the two middle values. Times must not be
// empty.
Figures figures(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.last()};
}

// The texts typed: "mehmet y" letter by letter, then deleted again.
QStringList keystrokes()
{
    const QString typed = QStringLiteral("mehmet y");
    QStringList texts;
    for (qsizetype i = 1; i <= typed.size(); ++i)
        texts.append(typed.left(i));
    // Deleting goes down to left(0), so the last text is empty and the sequence ends on an
    // unfiltered search.
    for (qsizetype i = typed.size() - 1; i >= 0; --i)
        texts.append(typed.left(i));
    return texts;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fill();

    QElapsedTimer clock;
    clock.start();
    // The clock covers both steps because the base list is built from the link rows.
    const SourceLists::LinkRows links = SourceLists::buildLinkRows();
    const QList<SourceEntry> base = SourceLists::baseList(SourceListType::all, {}, links);
    const double buildMs = clock.nsecsElapsed() / 1e6;
    std::printf("picker over %lld entries: link rows and base list built in %.1f ms\n",
                static_cast<long long>(base.size()), buildMs);

    QList<double> narrowing;
    for (const QString &text : keystrokes()) {
        clock.restart();
        // Each text is narrowed from the full base list, not from the previous key's result.
        const QList<SourceEntry> visible = SourceLists::narrow(base, std::nullopt, text);
        narrowing.append(clock.nsecsElapsed() / 1e6);
        Q_UNUSED(visible);
    }
    const Figures narrow = figures(narrowing);
    std::printf("narrowing per key:            median %6.2f ms, slowest %6.2f ms\n", narrow.median,
                narrow.slowest);

    SourceSelectWidget picker({.type = SourceListType::all});
    picker.show();
    picker.showPopup();
    SourceSelectDialog *dialog = picker.dialog();
    dialog->show();
    // Runs the pending show and layout events, so the first timed key does not pay for them.
    QApplication::processEvents();
    QList<double> steps;
    for (const QString &text : keystrokes()) {
        clock.restart();
        // Setting the text drives the dialog's own narrowing; repaint, unlike update, paints at
        // once, so the paint falls inside this key's time.
        dialog->searchField()->setText(text);
        dialog->list()->viewport()->repaint();
        steps.append(clock.nsecsElapsed() / 1e6);
    }
    const Figures step = figures(steps);
    std::printf("dialog step per key:          median %6.2f ms, slowest %6.2f ms (aim: 16 ms)\n", step.median,
                step.slowest);
    // Closes the dialog before the widget and application are destroyed.
    dialog->reject();
    return 0;
}
