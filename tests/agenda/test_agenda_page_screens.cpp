// The agenda page, the employees' timeline, the agenda form and an entry's menu, photographed in a
// virtual X server against the real service.
#include "agenda_fixture.h"
#include "agenda_times.h"
#include "screen_capture.h"

#include "agenda/agenda_add.h"
#include "agenda/default_agenda.h"
#include "agenda/desktop_agenda.h"
#include "agenda/employee_agenda_widget.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "records/agenda_model.h"
#include "records/employee_model.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonArray>
#include <QLocale>
#include <QMenu>
#include <QTest>

namespace {
// Builds an entry whose "_id" is "agenda_items/" plus key. The start comes from ms with firstDay
// and 8, the end from ms with lastDay and 17. The entry is seeded into the given agenda through
// the fixture.
void seedEntry(AgendaFixture &f, const QString &agenda, const QString &key, const QString &title,
               const QString &notes, int firstDay, int lastDay, const QStringList &employees,
               const QString &color = {})
{
    QJsonObject entry{
        {"_id", "agenda_items/" + key}, {"title", title},
        {"description", notes},         {"start_date", ms(firstDay, 8)},
        {"end_date", ms(lastDay, 17)},  {"personnel_data", QJsonArray::fromStringList(employees)}};
    // Without a colour, the entry carries no "color" key at all.
    if (!color.isEmpty())
        entry.insert("color", color);
    f.seed(entry, agenda);
}

void setEmployees()
{
    // Six employees get the ids employees/e0 to employees/e5 in this order; seedAll's
    // personnel_data lists refer to those ids.
    const QList<QPair<QString, QString>> people = {{"ayşe demir", "female"}, {"mehmet kaya", "male"},
                                                   {"can yıldız", "male"},   {"elif şahin", "female"},
                                                   {"ali öztürk", "male"},   {"zeynep arslan", "female"}};
    QList<std::shared_ptr<EmployeeModel>> list;
    for (int i = 0; i < people.size(); ++i) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QStringLiteral("employees/e%1").arg(i);
        employee->name = people[i].first;
        employee->gender = people[i].second;
        list.append(employee);
    }
    employeeList().replaceAll(list);
}

void seedAll(AgendaFixture &f)
{
    setEmployees();
    // The "office" agenda gets no entries. The timeline gets five, which the page test waits for,
    // and "site" gets two, which the month shot waits for.
    agendaList().replaceAll({agendaRecord("employees", {}, 300), agendaRecord("site", "şantiye planı", 100),
                             agendaRecord("office", "ofis", 200)});
    const QString timeline = QStringLiteral("agenda/employees");
    seedEntry(f, timeline, "t1", "Beton dökümü", "B blok, 3. kat", 11, 12, {"employees/e0", "employees/e1"});
    seedEntry(f, timeline, "t2", "Vinç kurulumu", "", 13, 13, {"employees/e2"}, "CDDC39");
    seedEntry(f, timeline, "t3", "İskele kontrolü", "Cephe\nGüney taraf", 14, 16, {"employees/e3"}, "7C4DFF");
    seedEntry(f, timeline, "t4", "Malzeme teslimi", "", 12, 12, {"employees/e4"}, "FF5252");
    seedEntry(f, timeline, "t5", "Elektrik tesisatı", "C blok", 13, 14, {"employees/e0"}, "009688");
    seedEntry(f, "agenda/site", "s1", "Şantiye toplantısı", "Proje ofisi", 13, 13, {}, "F44336");
    seedEntry(f, "agenda/site", "s2", "Denetim", "", 18, 19, {}, "4CAF50");
}

QImage shoot(QWidget *widget, const QString &name)
{
    // Captures the screen area the widget covers at its global position, so popups above it appear
    // in the picture.
    return screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name + ".png");
}

} // namespace

class TestAgendaPageScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppFonts::load();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // Turkish locale and a fixed clock make the dates, day names and times in the pictures the
        // same on every run.
        Clock::setNow(QDateTime(QDate(2024, 3, 13), QTime(11, 20)));
    }
    void cleanup()
    {
        // Windows are hidden, not deleted; menus are skipped. The global lists are then emptied so
        // the next row starts from nothing.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isWindow() && widget->parent() == nullptr && !qobject_cast<QMenu *>(widget))
                widget->hide();
        employeeList().replaceAll({});
        agendaList().replaceAll({});
    }

    void page_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("agenda_page_timeline_light") << false;
        QTest::newRow("agenda_page_timeline_dark") << true;
    }
    void page()
    {
        QFETCH(bool, dark);
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        AgendaFixture f;
        seedAll(f);
        DesktopAgenda page;
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *timeline = qobject_cast<EmployeeAgendaWidget *>(page.calendar());
        QVERIFY(timeline);
        // The display date is set before waiting for all five timeline entries, and the short wait
        // lets painting finish before the shot.
        timeline->scheduler()->controller()->setDisplayDate(QDate(2024, 3, 13));
        QTRY_COMPARE(timeline->items().size(), 5);
        QTest::qWait(200);
        shoot(&page, QString::fromLatin1(QTest::currentDataTag()));

        // A bar's menu.
        SchedulerView *view = timeline->scheduler()->view();
        // The first placed bar is right-clicked at its centre. The test waits until the resulting
        // menu becomes the active popup.
        const QRectF bar = view->layout().placed().first().rect;
        QTest::mouseClick(view, Qt::RightButton, {}, bar.center().toPoint());
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QTest::qWait(200);
        // The menu is photographed only in the light row; the shot takes a 360×240 area starting
        // 10 px above and left of the bar.
        if (!dark)
            screenArea(QRect(view->mapToGlobal(bar.topLeft().toPoint()) - QPoint(10, 10), QSize(360, 240)),
                       "agenda_timeline_bar_menu_light.png");
        menu->close();

        // An ordinary agenda on its month.
        page.select("agenda/site");
        auto *calendar = qobject_cast<DefaultAgenda *>(page.calendar());
        QVERIFY(calendar);
        calendar->scheduler()->controller()->setView(SchedulerViewType::month);
        calendar->scheduler()->controller()->setDisplayDate(QDate(2024, 3, 13));
        QTRY_COMPARE(calendar->items().size(), 2);
        QTest::qWait(200);
        shoot(&page, dark ? "agenda_page_month_dark" : "agenda_page_month_light");

        // The narrow page: the tabs.
        page.resize(560, 800);
        QTest::qWait(300);
        shoot(&page, dark ? "agenda_page_tabs_dark" : "agenda_page_tabs_light");
    }

    void form()
    {
        Theme::instance().apply(QColor(0xFF2196F3), false);
        AgendaFixture f;
        f.layer.resize(700, 400);
        // Opening with an existing model gives the edit form, which must appear as the fixture's
        // only MDI window.
        AgendaAdd::open(AgendaModel{.id = "agenda/site", .name = "şantiye planı"});
        QCOMPARE(f.mdi.windows().size(), 1);
        QTest::qWait(600);
        shoot(&f.layer, "agenda_form_light");
    }
};

CORVANA_QTEST_MAIN(test_agenda_page_screens, TestAgendaPageScreens)
#include "test_agenda_page_screens.moc"
