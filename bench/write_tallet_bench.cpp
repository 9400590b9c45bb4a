// The bulk timesheet page with 1,000 listed and ticked employees: re-listing after a change of the
// prepared entry and select-all, each the whole step in the shown page including the paint of the
// visible rows. The change goes the user's way: a pick in the panel's break drop-down, the panel's
// form and state, its report, both tabs' models, the header and the notes; the page's own part
// (from the report on) is measured beside it. Prints median and fastest of 30 runs; the aim is a
// frame, 16 ms, for each.

#include "bench_timing.h"

#include "records/employee_model.h"
#include "server/server.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_list_view.h"
#include "tallet/time_select_form.h"
#include "test_service.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

constexpr int Employees = 1000;

void fill()
{
    QList<std::shared_ptr<EmployeeModel>> employees;
    for (int i = 0; i < Employees; ++i) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QStringLiteral("employees/%1").arg(i);
        employee->name = QStringLiteral("personel %1").arg(i);
        employee->hourlyRates = CurrencyRates{.tryAmount = 100.0 + i % 50};
        employees.append(employee);
    }
    employeeList().replaceAll(employees);
}

void print(const char *what, const Figures &figures)
{
    std::printf("%-40s median %7.2f ms  fastest %7.2f ms  (aim 16 ms)\n", what, figures.median,
                figures.fastest);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestService service;
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));
    setCurrentUserId(service.company().userId);
    deviceType().set(DeviceType::desktop);
    fill();

    DesktopWriteTallet page;
    page.resize(1500, 950);
    page.show();
    if (!QTest::qWaitFor([&] { return !page.state().isLoading(); }, 5000)) {
        std::fprintf(stderr, "the page did not load its entries\n");
        return 1;
    }
    page.state().toggleAllSelections(); // the selected rows show the entry's chips and amounts

    // A pick of another break in the panel's drop-down, as the user makes it, to the painted rows.
    int pick = 0;
    const Figures path = measure(30, [&] {
        TimeDropdown *breakTime = page.panel()->timeForm()->dropdown(TimeSelectFormState::Field::breakTime);
        pick = pick == 1 ? 2 : 1;
        breakTime->setCurrentIndex(pick);
        Q_EMIT breakTime->activated(pick);
        QApplication::processEvents(); // the panel's report, the lists' layout of their rows
        page.repaint();
    });
    print("a user's change, panel included", path);

    // The panel's report of a changed break alone: the page's own part, from the report to the
    // painted rows.
    LedgerModel entry = page.panel()->state().ledgerRecord();
    bool wide = false;
    const Figures relist = measure(30, [&] {
        entry.breakTime = (wide = !wide) ? QStringLiteral("00:30") : QStringLiteral("01:00");
        page.state().onReport(entry, std::nullopt);
        QApplication::processEvents(); // the lists' layout of their rows
        page.repaint();
    });
    print("re-listing after a change of the entry", relist);

    const Figures selectAll = measure(30, [&] {
        page.state().toggleAllSelections();
        QApplication::processEvents();
        page.repaint();
    });
    print("select-all", selectAll);
    return 0;
}
