/*
 * Takes screenshots of the employees page for the dark and the light theme, one data row per
 * theme. Each run builds a fresh fixture and adds an employee with a long name, four phones and a
 * long description. It also writes three tallet ledger entries, so the rows show different day
 * dots. The page is then shown in a 1280×800 window and grabbed after each step in turn: the row
 * menu, the swipe pane, the switch confirmation, the passive filter and an empty search. Last
 * comes a 400×760 window built while the device type is set to mobile.
 */
#include "page_fixture.h"
#include "screen_capture.h"

#include "employees/desktop_employees.h"
#include "employees/desktop_employees_state.h"
#include "employees/employee_row_swipe.h"
#include "employees/employees_list_model.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonArray>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

// The employees page photographed in a virtual X server, in the dark and the light theme: active
// rows with their dots and balances, the passive list, a row menu, the swipe pane, the confirmation,
// the empty state and the phone layout.
class TestEmployeesPageScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

namespace {

// Grabs the widget's own screen rectangle, found by mapping its top-left corner to global
// coordinates.
void grab(const QWidget *widget, const QString &name)
{
    screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

} // namespace

void TestEmployeesPageScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestEmployeesPageScreens::screens()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    EmployeesPageFixture fixture;
    // The theme is applied before the page is built, so every widget below is created in it.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    fixture.storeEmployee(
        {{"name", "mustafa kemal yılmazoğlu"},
         {"gender", "male"},
         {"phones",
          QJsonArray{"+90 532 000 11 22", "+90 533 111 22 33", "+90 534 222 33 44", "+90 535 333 44 55"}},
         {"description", "Şantiye şefi; Ankara ve İzmir projelerinde çalışır, hafta sonları "
                         "nöbetçi"}});
    // Noon today, so stepping back whole days of 86400000 ms stays on the intended calendar day
    // even across a one-hour clock change.
    const qint64 today = QDateTime(Clock::today(), QTime(12, 0)).toMSecsSinceEpoch();
    // ali gets entries for today and two days back, and halil one for yesterday: back 2 gives
    // today minus 172800000 ms.
    for (const auto &[employee, back] : {std::pair{fixture.ali, 0}, {fixture.ali, 2}, {fixture.halil, 1}}) {
        const double date = double(today - back * 86400000LL);
        fixture.write("ledger",
                      {{"_from", employee},
                       {"_to", "accounts/claims"},
                       {"value", 1250},
                       {"currency", "TRY"},
                       {"tags", QJsonArray{"tallet"}},
                       {"date", date}},
                      {{"date", QJsonArray{date}}});
    }
    // Gives the service time to push the entries before the page is built.
    QTest::qWait(400);

    QWidget window;
    window.setGeometry(0, 0, 1280, 800);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new DesktopEmployees;
    layout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
    grab(&window, "employees_page" + suffix);

    // The menu of the second row, tinted while open.
    const QRect second = page->listView()->visualRect(page->model()->index(1));
    // Row 1's centre, mapped to the screen, places the menu over the row it belongs to.
    QMenu *menu = page->showContextMenu(1, page->listView()->viewport()->mapToGlobal(second.center()));
    QTest::qWait(300);
    grab(&window, "employees_menu" + suffix);
    menu->close();

    page->swipe().open(0);
    QTest::qWait(200);
    grab(&window, "employees_swipe" + suffix);
    page->swipe().close();

    // The last action is the passive/active switch; triggering it leaves the confirmation as the
    // active modal widget.
    menu = page->showContextMenu(0, QPoint(200, 200));
    menu->actions().constLast()->trigger();
    menu->close();
    auto *dialog = qobject_cast<CustomConfirmDialog *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QTest::qWait(400);
    grab(dialog, "employees_confirm" + suffix);
    dialog->close();
    // Waits until the dialog is gone, so the later shots show no confirmation.
    QTRY_VERIFY(!QApplication::activeModalWidget());

    page->state().filter().set("inactive");
    QTest::qWait(200);
    grab(&window, "employees_passive" + suffix);
    // A search that matches nothing empties the passive list and shows the empty state.
    page->state().search().set("xyz");
    QTest::qWait(200);
    grab(&window, "employees_empty" + suffix);

    // The device type is global state; the phone page is built only after the switch, and desktop
    // is set back once the phone window's scope has destroyed it.
    deviceType().set(DeviceType::mobile);
    {
        QWidget phone;
        phone.setGeometry(0, 0, 400, 760);
        auto *column = new QVBoxLayout(&phone);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new DesktopEmployees);
        phone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&phone));
        QTest::qWait(300);
        grab(&phone, "employees_phone" + suffix);
    }
    deviceType().set(DeviceType::desktop);
}

CORVANA_QTEST_MAIN(test_employees_page_screens, TestEmployeesPageScreens)
#include "page_screens.moc"
