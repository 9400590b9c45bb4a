// The bulk timesheet page with 1,000 listed and ticked employees: re-listing after a change of the
// prepared entry (the panel's report, both tabs' models, the header and the notes) and select-all,
// each the whole step in the shown page including the paint of the visible rows. Prints median and
// fastest of 30 runs; the aim is a frame, 16 ms, for each.

#include "bench_timing.h"

#include "records/employee_model.h"
#include "server/server.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_list_view.h"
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

    // The panel's report of a changed break, as it sends it after a pick: the page's own part, from
    // the report to the painted rows (the panel's form is not rebuilt here).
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
