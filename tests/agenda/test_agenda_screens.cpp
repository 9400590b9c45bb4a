/*
 * Renders the Scheduler with a fixed set of sample appointments in each view and theme given by
 * the data rows, and saves each as a PNG in the screenshot folder. It also checks that weekend
 * cells differ a little in gray level from weekday cells. A second test renders AgendaItemsAdd
 * empty and filled for editing. The locale, device type and clock are fixed once, and top-level
 * widgets are deleted after each row.
 */
#include "agenda/agenda_appointments.h"
#include "agenda/agenda_items_add.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "agenda_times.h"
#include "records/employee_model.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {
QList<Appointment> sampleAppointments()
{
    // Every appointment's id is its subject, and the last argument marks it all-day.
    const auto a = [](const char *subject, const char *notes, QDateTime start, QDateTime end, quint32 rgb,
                      bool allDay = false) {
        return Appointment{.id = subject,
                           .subject = subject,
                           .notes = notes,
                           .start = start,
                           .end = end,
                           .allDay = allDay,
                           .color = QColor::fromRgb(rgb)};
    };
    QList<Appointment> list{
        a("Beton dökümü", "B blok, 3. kat", at(13, 9), at(13, 11), 0xF44336),
        a("Vinç kurulumu", "", at(13, 10), at(13, 12, 30), 0xCDDC39),
        a("Şantiye toplantısı", "Proje ofisi", at(14, 14), at(14, 15), 0x2196F3),
        a("İskele kontrolü", "", at(15, 8), at(15, 9, 30), 0x009688),
        a("Malzeme teslimi", "", at(16, 11), at(16, 12), 0xFF9800),
        a("Fuar", "", at(12, 0), at(14, 0), 0x9C27B0, true),
    };
    // Five one-hour entries at consecutive hours on one day, so one day holds more entries than
    // the others.
    for (int i = 0; i < 5; ++i)
        list.append(a("Ekip işi", "", at(20, 8 + i), at(20, 9 + i), 0x607D8B));
    return list;
}

void save(QWidget &widget, const QString &name)
{
    // On a failed save, QVERIFY records the failure and returns from this helper only; the calling
    // test continues.
    QVERIFY(widget.grab().save(QDir(QStringLiteral(CORVANA_SCREENSHOT_DIR)).filePath(name + ".png")));
}

} // namespace

// The agenda's scheduler in its four views and the entry form, light and dark.
class TestAgendaScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppFonts::load();
        deviceType().set(DeviceType::desktop);
        // As the program sets it for its Turkish texts: day names and times in Turkish.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        Clock::setNow(at(13, 11, 20));
    }
    void cleanup() { deleteTopLevelWidgets(); }

    void views_data()
    {
        QTest::addColumn<SchedulerViewType>("view");
        QTest::addColumn<bool>("dark");
        QTest::newRow("agenda_day_light") << SchedulerViewType::day << false;
        QTest::newRow("agenda_week_dark") << SchedulerViewType::week << true;
        QTest::newRow("agenda_week_light") << SchedulerViewType::week << false;
        QTest::newRow("agenda_work_week_light") << SchedulerViewType::workWeek << false;
        QTest::newRow("agenda_month_light") << SchedulerViewType::month << false;
        QTest::newRow("agenda_month_dark") << SchedulerViewType::month << true;
        QTest::newRow("agenda_timeline_light") << SchedulerViewType::timelineWeek << false;
    }

    void views()
    {
        QFETCH(SchedulerViewType, view);
        QFETCH(bool, dark);
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        Scheduler scheduler;
        scheduler.setAppointmentPainter(&AgendaAppointments::paint);
        scheduler.controller()->setDisplayDate(QDate(2024, 3, 13));
        scheduler.controller()->setView(view);
        QList<Appointment> appointments = sampleAppointments();
        QList<SchedulerResource> rows;
        if (view == SchedulerViewType::timelineWeek) {
            // The three timeline rows get entries by index: i divisible by 3 goes to rows a and b,
            // otherwise to row i % 3. For example, i=0 goes to a and b, i=1 to b, i=2 to c, and
            // i=3 to a and b again.
            rows = {{.id = "a", .displayName = "Ayşe Demir"},
                    {.id = "b", .displayName = "Mehmet Kaya"},
                    {.id = "c", .displayName = "Can Yıldız"}};
            for (int i = 0; i < appointments.size(); ++i)
                appointments[i].resourceIds =
                    i % 3 == 0 ? QStringList{"a", "b"} : QStringList{rows[i % 3].id};
            // Restricting the scheduler to the timeline view keeps the header to that single view.
            scheduler.setViews({SchedulerViewType::timelineWeek});
        }
        scheduler.setDataSource({appointments, rows});
        scheduler.resize(1000, 720);
        scheduler.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scheduler));
        save(scheduler, QString::fromLatin1(QTest::currentDataTag()));

        // Weekends are shaded by a faint step from a weekday's empty cell, in either theme.
        const SchedulerLayout &layout = scheduler.view()->layout();
        const qsizetype sunday = layout.dates().indexOf(QDate(2024, 3, 17));
        // Views that do not show the Sunday of the week in view skip the shading check.
        if (sunday < 0)
            return;
        const bool month = view == SchedulerViewType::month;
        const QImage image = scheduler.view()->grab().toImage();
        // Samples the gray level at the cell's horizontal centre, 8 px above the bottom of the
        // cell or of the body, whichever is higher. This keeps the sample inside the visible grid.
        const auto emptyCellGray = [&](qsizetype index) {
            const QRectF cell = month ? layout.monthCellRect(int(index)) : layout.columnRect(int(index));
            return qGray(image.pixel(cell.center().toPoint().x(),
                                     int(std::min(cell.bottom(), layout.bodyRect().bottom())) - 8));
        };
        // Six columns or cells back from Sunday is the Monday of the same week. The gray
        // difference must fall between 8 and 40 inclusive, in either theme.
        const int step = std::abs(emptyCellGray(sunday) - emptyCellGray(sunday - 6));
        QVERIFY2(step >= 8 && step <= 40, qPrintable(QString::number(step)));
    }

    void form_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("dark");
        QTest::newRow("agenda_form_new_light") << false << false;
        QTest::newRow("agenda_form_edit_dark") << true << true;
    }

    void form()
    {
        QFETCH(bool, editing);
        QFETCH(bool, dark);
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = "employees/a";
        employee->name = "ayşe demir";
        employee->gender = "female";
        auto other = std::make_shared<EmployeeModel>();
        other->id = "employees/b";
        other->name = "mehmet kaya";
        employeeList().replaceAll({employee, other});
        // The editing row fills every field, including both employees; the new-entry row passes no
        // entry.
        std::optional<AgendaItemModel> entry;
        if (editing) {
            entry = AgendaItemModel{};
            entry->id = "agenda_items/e";
            entry->title = "beton dökümü";
            entry->description = "B blok, 3. kat";
            entry->startDate = at(13, 9).toMSecsSinceEpoch();
            entry->endDate = at(13, 11).toMSecsSinceEpoch();
            entry->color = "F44336";
            entry->personnelData = QStringList{"employees/a", "employees/b"};
        }
        AgendaItemsAdd form("agenda/a1", entry, at(14, 14), {}, "k");
        form.resize(500, 663);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        save(form, QString::fromLatin1(QTest::currentDataTag()));
        // The employee list is emptied so the next row starts without these two employees.
        employeeList().replaceAll({});
    }
};

CORVANA_QTEST_MAIN(test_agenda_screens, TestAgendaScreens)
#include "test_agenda_screens.moc"
