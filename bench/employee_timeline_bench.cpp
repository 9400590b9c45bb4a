// The employees' timeline: a week of 200 employees and 2,000 entries, prepared from a pushed entry
// (rows and bars rebuilt) and painted. Prints the median and fastest of several runs in
// milliseconds, beside the target (50 ms).
#include "bench_timing.h"
#include "test_service.h"

#include "agenda/employee_agenda_widget.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"
#include "records/employee_model.h"
#include "server/server.h"
#include "shell/style/app_fonts.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    // Offscreen is forced here, whatever the environment sets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    // Wednesday 13 March 2024. The entries below start between Monday the 11th and Sunday the
    // 17th.
    Clock::setNow(QDateTime(QDate(2024, 3, 13), QTime(9, 0)));

    TestService service;
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));
    // The test company's user id, set alongside the session token.
    setCurrentUserId(service.company().userId);

    constexpr int kEmployees = 200;
    constexpr int kEntries = 2000;
    QList<std::shared_ptr<EmployeeModel>> employees;
    for (int i = 0; i < kEmployees; ++i) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QStringLiteral("employees/e%1").arg(i);
        employee->name = QStringLiteral("personel %1").arg(i);
        // Every third employee (i = 0, 3, ...) is female and the rest are male.
        employee->gender = i % 3 ? "male" : "female";
        employees.append(employee);
    }
    employeeList().replaceAll(employees);

    const QString agenda = QStringLiteral("agenda/employees");
    QRandomGenerator random(7);
    QJsonObject last;
    for (int i = 0; i < kEntries; ++i) {
        // Each entry starts at 08:00 on one of the seven days from 11 March.
        const QDateTime start(QDate(2024, 3, 11).addDays(random.bounded(7)), QTime(8, 0));
        QJsonArray people{QStringLiteral("employees/e%1").arg(random.bounded(kEmployees))};
        // Every fifth entry names a second employee, who may be the same as the first.
        if (i % 5 == 0)
            people.append(QStringLiteral("employees/e%1").arg(random.bounded(kEmployees)));
        last = QJsonObject{
            {"_id", QStringLiteral("agenda_items/i%1").arg(i)},
            {"_key", QStringLiteral("i%1").arg(i)},
            {"agenda_id", agenda},
            {"title", QStringLiteral("Beton dökümü %1").arg(i)},
            {"description", "B blok, 3. kat"},
            {"start_date", start.toMSecsSinceEpoch()},
            {"end_date", start.addDays(random.bounded(3)).addSecs(9 * 3600).toMSecsSinceEpoch()},
            {"color", QStringLiteral("%1").arg(random.bounded(0xFFFFFF), 6, 16, QLatin1Char('0'))},
            {"personnel_data", people}};
        // Each entry is seeded to the service. last keeps the final one for the timed pushes.
        service.seed(service.company().domain, last);
    }

    EmployeeAgendaWidget timeline(AgendaModel{.id = agenda});
    timeline.resize(1280, 800);
    timeline.show();
    // Waits up to 60 s for the widget to hold all 2,000 entries, and exits with 1 otherwise.
    if (!QTest::qWaitFor([&] { return timeline.items().size() == kEntries; }, 60000)) {
        std::printf("the entries did not load\n");
        return 1;
    }
    SchedulerView *view = timeline.scheduler()->view();
    // One image the size of the view, reused for every render.
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    // Built once from the last seeded entry. Each run announces a fresh copy of it.
    const auto entry = std::make_shared<AgendaItemModel>(AgendaItemModel::fromJson(last));
    const Figures figures = measure(15, [&] {
        agendaItemChanges().announce({std::make_shared<AgendaItemModel>(*entry)}); // rows and bars rebuilt
        // Renders the view into the image, so paint time is measured without a screen.
        view->render(&image);
    });
    std::printf(
        "timeline week, %d employees, %d entries: prepare and paint  median %7.2f ms  fastest %7.2f ms"
        "  target 50.0 ms  (%.2f of target)\n",
        kEmployees, kEntries, figures.median, figures.fastest, figures.median / 50);
    // Times the paint alone, to set against the prepare-and-paint figure above.
    const Figures paint = measure(15, [&] { view->render(&image); });
    std::printf(
        "timeline week, %d employees, %d entries: paint only        median %7.2f ms  fastest %7.2f ms\n",
        kEmployees, kEntries, paint.median, paint.fastest);
    return 0;
}
