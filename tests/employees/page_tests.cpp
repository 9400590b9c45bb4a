/*
 * Tests the employees page against one fixture, built in initTestCase and shared by every test, so
 * tests that change the shared list put it back. Around each test, init resets roles, device type
 * and the request recorder, and cleanup also stops holding push frames, resets the clock, removes
 * the stored sort order and closes popups, modals and MDI windows. Tests build DesktopEmployees on
 * the fixture's home and drive it through its state, menus, mouse and keys. They write records
 * through the second client and wait for the service's pushes with QTRY before checking rows,
 * counts, dots, dialogs and exported files.
 */
#include "page_tests.h"

#include "page_fixture.h"
#include "test_program.h"
#include "workbook_reader.h"

#include "employees/desktop_employees.h"
#include "employees/desktop_employees_account.h"
#include "employees/desktop_employees_account_state.h"
#include "employees/desktop_employees_state.h"
#include "employees/employee_day_dots.h"
#include "employees/employee_list_item.h"
#include "employees/employee_row_swipe.h"
#include "employees/employees_list_model.h"
#include "employees/employees_row_delegate.h"
#include "records/employee_model.h"
#include "server/push_channel.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/ripple.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/home/home.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/navigator/breadcrumb_bar.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigator_menu.h"
#include "tallet/tallet_add.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/local_db.h"
#include "utils/sort_manager.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QWheelEvent>

namespace {

QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (action->isVisible())
            texts.append(action->text());
    return texts;
}

// Opens the row's passive/active switch through its menu; the confirmation.
CustomConfirmDialog *switchFromMenu(DesktopEmployees &page, const QString &name)
{
    // Returns null when the page builds no menu; rowOf gives -1 for a name that is not shown.
    QMenu *menu = page.showContextMenu(EmployeesPageFixture::rowOf(page, name), QPoint(10, 10));
    if (!menu)
        return nullptr;
    menu->actions().constLast()->trigger();
    menu->close();
    return qobject_cast<CustomConfirmDialog *>(QApplication::activeModalWidget());
}

QPoint rowCentre(const DesktopEmployees &page, int row)
{
    return page.listView()->visualRect(page.model()->index(row)).center();
}

// Press, one move with the left button held, release; the move event is built by hand so that its
// buttons carry the held left button.
void drag(QWidget *viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// Local wall-clock time in the system zone, which dayDotsByCalendarDay requires to be
// Europe/Berlin; berlinMs(30, 12) is 12:00 on day 30 of that month.
double berlinMs(int day, int hour)
{
    return double(QDateTime(QDate(2025, 3, day), QTime(hour, 0)).toMSecsSinceEpoch());
}

} // namespace

TestEmployeesPage::TestEmployeesPage() = default;
TestEmployeesPage::~TestEmployeesPage() = default;

void TestEmployeesPage::initTestCase()
{
    // Signing in and storing the five employees happen once for all tests; the count of 5 covers
    // both active and passive employees in the program's list.
    m_fixture = std::make_unique<EmployeesPageFixture>();
    QCOMPARE(employeeList().size(), 5);
}

void TestEmployeesPage::init()
{
    setUserRoles({QStringLiteral("manager")});
    deviceType().set(DeviceType::desktop);
    m_fixture->signIn().recorder().clear();
}

void TestEmployeesPage::cleanup()
{
    // Stops holding frames in case a test ended between holdFrames(true) and its release.
    socketChannel().holdFrames(false);
    // Undoes any Clock::setNow, such as the one in the day-dots test.
    Clock::reset();
    setUserRoles({QStringLiteral("manager")});
    deviceType().set(DeviceType::desktop);
    // Removing the stored sort key lets the next page start in the default name order.
    LocalDB::instance().store().remove(employeeListSortKey);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    // Copied first, so closing windows cannot change the list being walked.
    const QList<ResizableWindow *> windows = mdiController().windows();
    for (ResizableWindow *window : windows)
        mdiController().closeWindow(window->key());
}

void TestEmployeesPage::cleanupTestCase()
{
    m_fixture.reset();
}

void TestEmployeesPage::visibility_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QJsonValue>("listed");
    QTest::addColumn<QStringList>("names");

    const QStringList all{"Ali Veli", "Halil", "Işık"};
    QTest::newRow("manager") << QStringList{"manager"} << QJsonValue(QJsonArray{"employees/e1"}) << all;
    QTest::newRow("admin") << QStringList{"admin"} << QJsonValue(QJsonArray{"employees/e1"}) << all;
    QTest::newRow("neither, no list") << QStringList{"menu_access_personnel"} << QJsonValue() << all;
    QTest::newRow("neither, empty list")
        << QStringList{"menu_access_personnel"} << QJsonValue(QJsonArray{}) << all;
    QTest::newRow("neither, listed") << QStringList{"menu_access_personnel"}
                                     << QJsonValue(QJsonArray{"employees/e1", "employees/e3"})
                                     << QStringList{"Ali Veli", "Işık"};
    QTest::newRow("employees key") << QStringList{"employees"} << QJsonValue(QJsonArray{"employees/e1"})
                                   << all;
}

void TestEmployeesPage::visibility()
{
    QFETCH(QStringList, roles);
    QFETCH(QJsonValue, listed);
    QFETCH(QStringList, names);
    const QJsonObject own = currentUserData().value();
    QJsonObject narrowed = own;
    narrowed.remove("employees");
    // A null or undefined value leaves the member out rather than storing null.
    if (!listed.isUndefined() && !listed.isNull())
        narrowed.insert("employees", listed);
    currentUserData().replaceAll(narrowed);
    setUserRoles(roles);
    DesktopEmployees page(m_fixture->signIn().home());
    QCOMPARE(EmployeesPageFixture::rowNames(page), names);
    // The counts cover the whole list, hidden employees too.
    QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("3"));
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("2"));
    // Restores the manager's own login data for the next tests.
    currentUserData().replaceAll(own);
}

void TestEmployeesPage::pushedLoginNarrowsList()
{
    // A sub-user whose login record lists nobody sees everyone, until a pushed login record of
    // their own lists Halil only.
    const QJsonObject own = currentUserData().value();
    // The current user becomes ali's login with an empty list, which shows all three active rows.
    currentUserData().replaceAll({{"user_id", m_fixture->ali}, {"employees", QJsonArray{}}});
    setUserRoles({"menu_access_personnel"});
    DesktopEmployees page(m_fixture->signIn().home());
    page.show();
    // The tester checks the model's signals stay consistent while the push changes the rows.
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(page.model()->rowCount(), 3);
    m_fixture->write("login", {{"user_id", m_fixture->ali},
                               {"name", "ali veli"},
                               {"user", "ali@example.com"},
                               {"password", "gizli-parola-1"},
                               {"employees", QJsonArray{m_fixture->halil}}});
    QTRY_COMPARE(EmployeesPageFixture::rowNames(page), QStringList{"Halil"});
    currentUserData().replaceAll(own);
    // Replacing the user data locally acts at once, without a push: the three rows return.
    QCOMPARE(page.model()->rowCount(), 3);
}

void TestEmployeesPage::countsAndPassiveFilter()
{
    DesktopEmployees page(m_fixture->signIn().home());
    page.resize(1200, 700);
    page.show();
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Personeller"));
    // Active is the starting filter.
    QVERIFY(page.filterEntry("active")->isSelected());

    page.filterEntry("inactive")->setFocus();
    page.state().filter().set("inactive");
    // The title follows the filter.
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Pasif Personeller"));
    QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Mehmet", "Zeynep"}));
    QVERIFY(!page.filterEntry("active")->isSelected());
    QVERIFY(page.filterEntry("inactive")->isSelected());
    // A passive employee's menu offers the way back.
    QMenu *menu = page.showContextMenu(0, QPoint(10, 10));
    QCOMPARE(menuTexts(menu), (QStringList{"Düzenle", "Aktif Personel Yap"}));
    menu->close();

    // A search hides rows, not counts; nothing left shows the placeholder.
    page.state().search().set("xyz");
    QCOMPARE(page.model()->rowCount(), 0);
    // With no rows left, the placeholder replaces the list.
    QVERIFY(page.noData()->isVisible());
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("2"));
    page.state().search().set(QString());
    // Clearing the search swaps the placeholder back for the list view.
    QVERIFY(page.listView()->isVisible());
}

void TestEmployeesPage::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Matches inside a name count too: halil contains ali.
    QTest::newRow("ali") << "ali" << QStringList{"Ali Veli", "Halil"};
    // The four Turkish i letters count as one.
    QTest::newRow("upper case") << "ALİ" << QStringList{"Ali Veli", "Halil"};
    QTest::newRow("capital I for the dotless") << "IŞIK" << QStringList{"Işık"};
    QTest::newRow("i for the dotless") << "işik" << QStringList{"Işık"};
    QTest::newRow("dotless") << "şık" << QStringList{"Işık"};
    QTest::newRow("none") << "veliyev" << QStringList{};
}

void TestEmployeesPage::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    DesktopEmployees page(m_fixture->signIn().home());
    page.resize(1200, 700);
    page.show();
    ExpandedSearchBar *bar = page.searchBar();
    // The first toggle expands the bar so that its field can be typed into.
    bar->toggle();
    bar->field()->setText(text);
    QCOMPARE(EmployeesPageFixture::rowNames(page), names);
    // Collapsing the bar empties the search: every row is back.
    bar->toggle();
    QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Ali Veli", "Halil", "Işık"}));
}

void TestEmployeesPage::storedOrderOutlivesRestart()
{
    {
        DesktopEmployees page(m_fixture->signIn().home());
        QCOMPARE(page.sortButton()->current(), SortOption::nameAsc);
        // The menu: header, divider, then nameAsc, nameDesc, dateOldest, dateNewest.
        page.sortButton()->sortMenu()->actions().at(5)->trigger();
        QCOMPARE(page.state().currentSort().value(), SortOption::dateNewest);
        // Newest first by created_at: halil 3000, ali 1000, then isik with none.
        QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Halil", "Ali Veli", "Işık"}));
    }
    // A new program reads the stored order from the preference store at once.
    LocalDB::instance().store().sync();
    DesktopEmployees page(m_fixture->signIn().home());
    QCOMPARE(page.sortButton()->current(), SortOption::dateNewest);
    QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Halil", "Ali Veli", "Işık"}));
    // Changing the order through the state re-sorts the rows at once, without waiting.
    page.state().updateSortOption(SortOption::dateOldest);
    // A record read without "created_at" holds 0: the oldest.
    QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Işık", "Ali Veli", "Halil"}));
}

void TestEmployeesPage::rowsFollowChangesWithoutReset()
{
    DesktopEmployees page(m_fixture->signIn().home());
    page.resize(1200, 300);
    page.show();
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies show that the model reports changes as moves and inserts, never as a reset.
    QSignalSpy resets(page.model(), &QAbstractItemModel::modelReset);
    QSignalSpy moves(page.model(), &QAbstractItemModel::rowsMoved);
    // Row 2 is isik; the selection should stay on the same employee as rows move.
    page.listView()->setCurrentIndex(page.model()->index(2));

    // A rename moves its row; a new employee is inserted in order; the reload of the whole list
    // (after a reconnection) keeps the rows.
    QJsonObject halil = m_fixture->storedRecord(m_fixture->halil);
    halil.insert("name", "aaron");
    m_fixture->write("employees", halil);
    // Renaming halil to aaron moves it from row 1 to row 0 with a single rowsMoved, and isik stays
    // at row 2.
    QTRY_COMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Aaron", "Ali Veli", "Işık"}));
    QCOMPARE(moves.size(), 1);
    QCOMPARE(page.listView()->currentIndex().row(), 2);
    // bora sorts between ali veli and isik, so isik and the selection move to row 3.
    const QString bora = m_fixture->storeEmployee({{"name", "bora"}, {"created_at", 4000}});
    QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Aaron", "Ali Veli", "Bora", "Işık"}));
    QCOMPARE(page.listView()->currentIndex().row(), 3);
    // The reload drops bora and is built in reversed order by prepending, so replaceAll has to
    // match rows by employee: bora's row is removed, the selection returns to row 2 and nothing
    // resets.
    QList<std::shared_ptr<EmployeeModel>> reloaded;
    for (const QJsonValue &value :
         m_fixture->client().listAll("collection.list", {{"collection", "employees"}}))
        if (value.toObject().value("_id").toString() != bora)
            reloaded.prepend(std::make_shared<EmployeeModel>(EmployeeModel::fromJson(value.toObject())));
    employeeList().replaceAll(reloaded);
    QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Aaron", "Ali Veli", "Işık"}));
    QCOMPARE(page.listView()->currentIndex().row(), 2);
    QCOMPARE(resets.size(), 0);

    // Renamed back from its stored revision: the copy read before the rename is out of date.
    halil = m_fixture->storedRecord(m_fixture->halil);
    halil.insert("name", "halil");
    m_fixture->write("employees", halil);
    QTRY_COMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Ali Veli", "Halil", "Işık"}));
    // The search never resets either.
    page.state().search().set("i");
    page.state().search().set("ı");
    page.state().search().set(QString());
    QCOMPARE(resets.size(), 0);
}

void TestEmployeesPage::passiveSwitchWaitsForPush()
{
    DesktopEmployees page(m_fixture->signIn().home());
    page.resize(1200, 700);
    page.show();
    // The stored halil, to compare the sent record against.
    const QJsonObject before = m_fixture->storedRecord(m_fixture->halil);

    // Cancelling sends nothing.
    QPointer<CustomConfirmDialog> dialog = switchFromMenu(page, "Halil");
    QVERIFY(dialog);
    dialog->closeButton()->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The recorder was cleared in init, so an empty list means the cancel sent no write.
    QVERIFY(m_fixture->requests("record.new").isEmpty());

    // Held frames keep the service's push from reaching the program, so the page shows the old
    // state after the write has gone out.
    socketChannel().holdFrames(true);
    dialog = switchFromMenu(page, "Halil");
    QVERIFY(dialog);
    dialog->handleOkButtonClick();
    QTRY_VERIFY(!dialog || !dialog->isVisible()); // it deletes itself once closed
    // Exactly one write, to employees, with archived set.
    const QList<RecordedRequest> sent = m_fixture->requests("record.new");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().data.value("collection").toString(), QStringLiteral("employees"));
    QJsonObject record = sent.first().data.value("record").toObject();
    QCOMPARE(record.value("archived"), QJsonValue(true));
    // Everything else as stored.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key() != "archived" && !it.value().isNull())
            QCOMPARE(record.value(it.key()), it.value());
    // The row stays until the service's push arrives.
    QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Ali Veli", "Halil", "Işık"}));
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("2"));

    // Releasing the push moves halil: active 3 becomes 2 and passive 2 becomes 3.
    socketChannel().releaseHeldFrames();
    QTRY_COMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Ali Veli", "Işık"}));
    QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("2"));
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("3"));

    // Active again from the passive list.
    socketChannel().holdFrames(false);
    page.state().filter().set("inactive");
    dialog = switchFromMenu(page, "Halil");
    QVERIFY(dialog);
    dialog->handleOkButtonClick();
    QTRY_VERIFY(!dialog || !dialog->isVisible()); // it deletes itself once closed
    // halil leaves the passive list, which holds mehmet and zeynep again, and the active count is
    // back to 3.
    QTRY_COMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Mehmet", "Zeynep"}));
    QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("3"));
}

void TestEmployeesPage::refusedSwitchKeepsDialog()
{
    DesktopEmployees page(m_fixture->signIn().home());
    page.show();
    // With no service at its address the write fails: the dialog is busy while it waits, then
    // stays open.
    m_fixture->cutOffService();
    QPointer<CustomConfirmDialog> dialog = switchFromMenu(page, "Ali Veli");
    QVERIFY(dialog);
    dialog->handleOkButtonClick();
    QVERIFY(dialog->isBusy());
    // Up to 15 seconds for the failed request to end.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 15000);
    QVERIFY(dialog->isVisible());
    // Reconnects before the checks so that later tests find the service.
    m_fixture->reconnect();
    // The program's list still has ali active, since nothing was pushed.
    QVERIFY(!EmployeesPageFixture::listed(m_fixture->ali)->archived);
    dialog->closeButton()->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestEmployeesPage::pushHighlightsRow()
{
    DesktopEmployees page(m_fixture->signIn().home());
    page.show();
    QJsonObject isik = m_fixture->storedRecord(m_fixture->isik);
    isik.insert("description", "İskele");
    m_fixture->write("employees", isik);
    // A pushed change to a shown row highlights it and queues a ripple for it.
    QTRY_VERIFY(page.state().isHighlighted(m_fixture->isik));
    QVERIFY(page.ripple()->isPending(m_fixture->isik));
    // Waiting kHighlightMs minus 250 ms after the highlight was first seen still finds it on; QTRY
    // then sees it end.
    QTest::qWait(DesktopEmployeesState::kHighlightMs - 250);
    QVERIFY(page.state().isHighlighted(m_fixture->isik));
    QTRY_VERIFY(!page.state().isHighlighted(m_fixture->isik));

    // A hidden page plays nothing.
    page.hide();
    isik = m_fixture->storedRecord(m_fixture->isik);
    // A null description clears it; listed shows when the push has landed, and the next 150 ms
    // give any highlight time to start.
    isik.insert("description", QJsonValue());
    m_fixture->write("employees", isik);
    QTRY_VERIFY(EmployeesPageFixture::listed(m_fixture->isik)->description.value_or(QString()).isEmpty());
    QTest::qWait(150);
    QVERIFY(!page.state().isHighlighted(m_fixture->isik));
}

void TestEmployeesPage::dayDotsByCalendarDay()
{
    // 00:30 on Monday 31 March 2025 in Berlin, the night after the clocks went forward: 24 hours
    // back is Saturday 23:30, yet yesterday is Sunday.
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
    Clock::setNow(QDateTime(QDate(2025, 3, 31), QTime(0, 30)));
    DesktopEmployees page(m_fixture->signIn().home());
    page.show();
    // The three flags are today, yesterday and the day before; ali's entry at 12:00 on day 30 sets
    // the middle one.
    const auto days = [&](const QString &id) { return page.model()->dayDots().getLastThreeDaysTallet(id); };
    // A tallet-tagged ledger entry from the employee to accounts/claims; members in more override
    // these, tags included.
    const auto entry = [&](const QString &employee, double date, const QJsonObject &more = {}) {
        QJsonObject record{{"_from", employee}, {"_to", "accounts/claims"},     {"value", 400},
                           {"currency", "TRY"}, {"tags", QJsonArray{"tallet"}}, {"date", date}};
        for (auto it = more.begin(); it != more.end(); ++it)
            record.insert(it.key(), it.value());
        return m_fixture->write("ledger", record, {{"date", QJsonArray{date}}});
    };
    // dataChanged from the model shows that the row is repainted when its dots change.
    QSignalSpy changed(page.model(), &QAbstractItemModel::dataChanged);

    const QJsonObject sunday = entry(m_fixture->ali, berlinMs(30, 12));
    QTRY_COMPARE(days(m_fixture->ali), (std::array<bool, 3>{false, true, false}));
    QVERIFY(!changed.isEmpty());
    // 23:00 on day 29 is 24.5 hours before now, which counting whole 24-hour steps would call
    // yesterday; by calendar day it is the third dot.
    entry(m_fixture->halil, berlinMs(29, 23));
    QTRY_COMPARE(days(m_fixture->halil), (std::array<bool, 3>{false, false, true}));
    // Archived, another's or untagged entries fill nothing.
    const QJsonObject archived = entry(m_fixture->isik, berlinMs(30, 9));
    QVERIFY(m_fixture->client()
                .run("ledger.archive", {{"ids", QJsonArray{archived.value("_id")}}})
                .errorCode()
                .isEmpty());
    entry(m_fixture->isik, berlinMs(30, 10), {{"tags", QJsonArray{"payment"}}});
    // 00:00 of the current day fills the first dot; an archived employee's entries still count.
    entry(m_fixture->mehmet, berlinMs(31, 0));
    QTRY_COMPARE(days(m_fixture->mehmet), (std::array<bool, 3>{true, false, false}));
    QCOMPARE(days(m_fixture->isik), (std::array<bool, 3>{false, false, false}));
    QCOMPARE(days(m_fixture->ali), (std::array<bool, 3>{false, true, false}));
    // The model's DaysRole gives the same three flags as a QVariantList.
    const QVariantList shown = page.model()
                                   ->index(EmployeesPageFixture::rowOf(page, "Ali Veli"))
                                   .data(EmployeesListModel::DaysRole)
                                   .toList();
    QCOMPARE(shown, (QVariantList{false, true, false}));

    // Yesterday's entry archived from a second connection empties the middle dot.
    QVERIFY(m_fixture->client()
                .run("ledger.archive", {{"ids", QJsonArray{sunday.value("_id")}}})
                .errorCode()
                .isEmpty());
    QTRY_COMPARE(days(m_fixture->ali), (std::array<bool, 3>{false, false, false}));
}

void TestEmployeesPage::balances_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // A positive stored balance shows negated in red, so 250 reads -$250.00; zero and negative
    // amounts show in green.
    const QColor red(0xE5, 0x39, 0x35);
    const QColor green(0x43, 0xA0, 0x47);
    QTest::newRow("owes") << QJsonObject{{"default_currency", "USD"}, {"balance", QJsonObject{{"USD", 250}}}}
                          << "-$250.00" << red;
    QTest::newRow("owed") << QJsonObject{{"default_currency", "USD"}, {"balance", QJsonObject{{"USD", -250}}}}
                          << "$250.00" << green;
    QTest::newRow("zero") << QJsonObject{{"default_currency", "USD"}, {"balance", QJsonObject{{"USD", 0}}}}
                          << "$0.00" << green;
    // Only the default currency's amount counts, so a lone TRY amount under a USD default shows
    // $0.00.
    QTest::newRow("other currency only")
        << QJsonObject{{"default_currency", "USD"}, {"balance", QJsonObject{{"TRY", 90}}}} << "$0.00"
        << green;
    // Without a default currency the TRY amount is shown, not the USD one: 12.5 reads -₺12.50.
    QTest::newRow("no default currency") << QJsonObject{{"default_currency", QJsonValue()},
                                                        {"balance", QJsonObject{{"TRY", 12.5}, {"USD", 3}}}}
                                         << "-₺12.50" << red;
    // No balance at all gives empty text in black.
    QTest::newRow("no balance") << QJsonObject{{"default_currency", "USD"}} << "" << QColor(Qt::black);
}

void TestEmployeesPage::balances()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    record.insert("name", "ali");
    EmployeeModel employee = EmployeeModel::fromJson(record);
    // A record read from JSON always has amounts; one built in the program may have none.
    if (!record.contains("balance"))
        employee.balance.reset();
    QCOMPARE(EmployeeListItem::getFormattedBalance(employee), text);
    QCOMPARE(EmployeeListItem::getBalanceColor(employee), colour);
}

void TestEmployeesPage::rowPhones_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("shown");
    const QJsonArray three{"+90 555 111 22 33", "+90 555 444 55 66", "+90 212 777 88 99"};
    // At 1100 px all three numbers fit on one line.
    QTest::newRow("one line of room, wide")
        << 1100 << QJsonObject{{"phones", three}}
        << QStringList{"+90 555 111 22 33", "+90 555 444 55 66", "+90 212 777 88 99"};
    // Narrow, two numbers fill the line and the third wraps: without a description the row has room
    // for a second line.
    QTest::newRow("narrow, two lines of room")
        << 440 << QJsonObject{{"phones", three}}
        << QStringList{"+90 555 111 22 33", "+90 555 444 55 66", "+90 212 777 88 99"};
    QTest::newRow("narrow, a description takes the second line")
        << 440 << QJsonObject{{"phones", three}, {"description", "kalıp ustası"}}
        << QStringList{"+90 555 111 22 33", "+90 555 444 55 66"};
    // No phones, no boxes.
    QTest::newRow("no phones") << 440 << QJsonObject{{"description", "kalıp ustası"}} << QStringList{};
}

void TestEmployeesPage::rowPhones()
{
    QFETCH(int, width);
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, shown);
    record.insert("name", "ali veli");
    const EmployeeModel employee = EmployeeModel::fromJson(record);
    // A row of the item's fixed height at the given width.
    const QRect row(0, 0, width, EmployeeListItem::kHeight);
    QStringList numbers;
    for (const auto &[number, box] : EmployeeListItem::phonesShown(row, employee)) {
        numbers.append(number);
        // Each number's box stays inside the row with 4 px kept free at the top and bottom.
        QVERIFY(row.adjusted(0, 4, 0, -4).contains(box));
    }
    QCOMPARE(numbers, shown);
}

void TestEmployeesPage::swipe_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<bool>("opens");
    QTest::newRow("manager") << QStringList{"manager"} << true;
    // With no roles the pane opens just as for a manager; of these rows, only
    // menu_access_personnel alone blocks it.
    QTest::newRow("no roles") << QStringList{} << true;
    QTest::newRow("permitted") << QStringList{"employee_access_write_tallet"} << true;
    QTest::newRow("without permission") << QStringList{"menu_access_personnel"} << false;
}

void TestEmployeesPage::swipe()
{
    QFETCH(QStringList, roles);
    QFETCH(bool, opens);
    setUserRoles(roles);
    DesktopEmployees page(m_fixture->signIn().home());
    page.resize(1200, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWidget *viewport = page.listView()->viewport();
    // The drag starts 200 px left of row 1's centre and moves 120 px right with a 3 px slope; row
    // 1 is halil, key e2.
    const QPoint start = rowCentre(page, 1) - QPoint(200, 0);
    drag(viewport, start, start + QPoint(120, 3));
    QCOMPARE(page.swipe().openKey().value(), opens ? QStringLiteral("e2") : QString());
    // The view scrolls a partly hidden row into view once the double-click time after its press is
    // over; the pane stays.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    QCOMPARE(page.swipe().openKey().value(), opens ? QStringLiteral("e2") : QString());
    // The drag opened no account page.
    QCOMPARE(page.state().navigator()->pages().size(), 0);
    if (!opens)
        return;

    // The pane stays with its employee when the rows move; scrolling closes it.
    const QString bora = m_fixture->storeEmployee({{"name", "ahmet"}});
    QCOMPARE(EmployeesPageFixture::rowNames(page).at(2), QStringLiteral("Halil"));
    QCOMPARE(page.swipe().openKey().value(), QStringLiteral("e2"));
    // A wheel turn of 600 units downwards scrolls the list, which closes the pane.
    QWheelEvent wheel(QPointF(start), viewport->mapToGlobal(QPointF(start)), {}, QPoint(0, -600),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QVERIFY(page.listView()->verticalScrollBar()->value() > 0);
    QCOMPARE(page.swipe().openKey().value(), QString());
    // Scrolls back and archives ahmet, so the rows are as before when the pane is clicked.
    page.listView()->verticalScrollBar()->setValue(0);
    QJsonObject ahmet = m_fixture->storedRecord(bora);
    ahmet.insert("archived", true);
    m_fixture->write("employees", ahmet);
    QTRY_COMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Ali Veli", "Halil", "Işık"}));

    // A click on the pane opens the timesheet writer for the employee of the pane.
    drag(viewport, rowCentre(page, 1) - QPoint(200, 0), rowCentre(page, 1) - QPoint(80, 0));
    QCOMPARE(page.swipe().openKey().value(), QStringLiteral("e2"));
    // 300 px left of the centre lands on the pane: it closes and opens a single MDI window instead
    // of an account page.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(page, 1) - QPoint(300, 0));
    QCOMPARE(page.swipe().openKey().value(), QString());
    QTRY_COMPARE(mdiController().windows().size(), 1);
    QVERIFY(qobject_cast<TalletAdd *>(mdiController().windows().constFirst()->page()));
    QCOMPARE(page.state().navigator()->pages().size(), 0);
}

void TestEmployeesPage::menuTintAndPreview()
{
    DesktopEmployees page(m_fixture->signIn().home());
    page.resize(1200, 500);
    page.show();
    QMenu *menu = page.showContextMenu(0, page.mapToGlobal(QPoint(100, 100)));
    // menuId holds the row's id while its menu is open.
    QCOMPARE(page.menuId().value(), m_fixture->ali);
    QCOMPARE(menuTexts(menu), (QStringList{"Düzenle", "Pasif Personel Yap"}));
    // Choosing nothing ends the tint too.
    menu->close();
    QCOMPARE(page.menuId().value(), QString());

    // The right click through the list view.
    const QPoint at = rowCentre(page, 1);
    // A right click sent to the viewport picks the row under it, row 1 being halil, and opens the
    // menu as a popup.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, page.listView()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(page.listView()->viewport(), &click);
    QCOMPARE(page.menuId().value(), m_fixture->halil);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QApplication::activePopupWidget()->close();
    QCOMPARE(page.menuId().value(), QString());

    // "Düzenle" opens the form of the employee of the menu.
    menu = page.showContextMenu(2, QPoint(10, 10));
    // Row 2 is isik; the first action is the edit entry, which opens one MDI window.
    menu->actions().constFirst()->trigger();
    menu->close();
    QTRY_COMPARE(mdiController().windows().size(), 1);

    // The preview in the confirmation ignores clicks and right clicks.
    QPointer<CustomConfirmDialog> dialog = switchFromMenu(page, "Ali Veli");
    QVERIFY(dialog);
    // The confirmation holds an EmployeeListItem preview of the row.
    auto *preview = dialog->findChild<EmployeeListItem *>();
    QVERIFY(preview);
    QTest::mouseClick(preview, Qt::LeftButton);
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), preview->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(preview, &right);
    QVERIFY(dialog->isVisible());
    QCOMPARE(page.state().navigator()->pages().size(), 0);
    QVERIFY(!QApplication::activePopupWidget());
    dialog->closeButton()->click();
}

void TestEmployeesPage::rowOpensAccountPage()
{
    DesktopEmployees page(m_fixture->signIn().home());
    page.resize(1200, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A click on row 0 pushes one navigator page titled with ali's name and shows the account page
    // for that id.
    QTest::mouseClick(page.listView()->viewport(), Qt::LeftButton, {}, rowCentre(page, 0));
    DesktopNavigatorController *navigator = page.state().navigator();
    QCOMPARE(navigator->pages().size(), 1);
    QCOMPARE(navigator->pages().at(0).title, QStringLiteral("Ali Veli"));
    auto *account = page.findChild<DesktopEmployeesAccount *>();
    QVERIFY(account);
    QCOMPARE(account->state().shownEmployee().value()->id, m_fixture->ali);
    QCOMPARE(account->titleLabel()->text(), QStringLiteral("Özet"));
    // The breadcrumb may appear later, so a visible crumb with the name is polled for.
    const auto crumbShown = [&page] {
        auto *bar = page.findChild<BreadcrumbBar *>();
        for (QPushButton *crumb : bar ? bar->findChildren<QPushButton *>() : QList<QPushButton *>())
            if (crumb->isVisible() && crumb->text() == QStringLiteral("Ali Veli"))
                return true;
        return false;
    };
    QTRY_VERIFY(crumbShown());
    // Closed so that the next page is pushed onto an empty navigator.
    navigator->closePage();

    // Enter opens the focused row.
    page.listView()->setFocus();
    page.listView()->setCurrentIndex(page.model()->index(1));
    // Return on the current row opens it in the same way as a click.
    QTest::keyClick(page.listView(), Qt::Key_Return);
    QCOMPARE(navigator->pages().value().constLast().title, QStringLiteral("Halil"));
}

void TestEmployeesPage::exportWritesShownRows()
{
    DesktopEmployees page(m_fixture->signIn().home());
    page.show();
    const QDir downloads(m_fixture->downloads());
    page.state().filter().set("inactive");
    // Exports the rows shown under the passive filter into one workbook whose file and sheet share
    // the default title.
    page.excelButton()->click();
    QTRY_COMPARE(downloads.entryList(QDir::Files), QStringList{"Personeller.xlsx"});
    const WorkbookContent book = readWorkbook(downloads.filePath("Personeller.xlsx"));
    QCOMPARE(book.sheetNames, QStringList{"Personeller"});
    // The header, then the shown passive rows in their order.
    QStringList written;
    // Row 0 is the header; the following rows hold names in the shown order, as stored, without
    // capitalising.
    for (qsizetype row = 1; row < book.cells.size(); ++row)
        written.append(book.rowTexts(row).first());
    QStringList shown;
    for (const EmployeeModel &employee : page.state().shownEmployees()) {
        QVERIFY(employee.archived);
        shown.append(employee.name.value_or(QString()));
    }
    // No search is set, so every passive employee is shown and written.
    QCOMPARE(shown.size(), page.state().passiveCount());
    QVERIFY(shown.contains("mehmet") && shown.contains("zeynep"));
    QCOMPARE(written, shown);
    QVERIFY(QFile::remove(downloads.filePath("Personeller.xlsx")));

    // With no rows shown nothing is written; the 300 ms wait gives a file time to appear.
    page.state().search().set("xyz");
    page.excelButton()->click();
    QTest::qWait(300);
    QVERIFY(downloads.entryList(QDir::Files).isEmpty());
}

void TestEmployeesPage::phoneLayoutShowsActiveList()
{
    // A stored descending name order is honoured on the phone even though it has no sort button:
    // isik, halil, ali veli.
    LocalDB::instance().store().setValue(employeeListSortKey, int(SortOption::nameDesc));
    deviceType().set(DeviceType::mobile);
    DesktopEmployees page(m_fixture->signIn().home());
    // The phone layout builds no toolbar controls and no filter entries, yet lists the active
    // rows.
    QVERIFY(!page.searchBar() && !page.sortButton() && !page.excelButton() && !page.newButton());
    QVERIFY(!page.filterEntry("active"));
    QCOMPARE(EmployeesPageFixture::rowNames(page), (QStringList{"Işık", "Halil", "Ali Veli"}));
}

void TestEmployeesPage::textsFollowLanguage()
{
    DesktopEmployees page(m_fixture->signIn().home());
    // Replacing the language table changes the texts of the page already built; an empty table
    // brings back the defaults.
    lang().replaceAll({{"L381", "Employees"},
                       {"L570", "New employee"},
                       {"L351", "Passive employees"},
                       {"L350", "Make passive"},
                       {"L423", "Write timesheet"}});
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Employees"));
    QCOMPARE(page.state().navigator()->title(), QStringLiteral("Employees"));
    QCOMPARE(page.newButton()->text(), QStringLiteral("New employee"));
    QCOMPARE(page.filterEntry("inactive")->accessibleName(), QStringLiteral("Passive employees"));
    QMenu *menu = page.showContextMenu(0, QPoint(10, 10));
    // Menu entries are capitalised.
    QCOMPARE(menuTexts(menu).constLast(), QStringLiteral("Make Passive"));
    menu->close();
    // The swipe text is read statically from the delegate, from the same table.
    QCOMPARE(EmployeesRowDelegate::swipeText(), QStringLiteral("Write timesheet"));
    lang().replaceAll({});
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Personeller"));
}

CORVANA_TEST_PROGRAM(test_employees_page)(int argc, char **argv)
{
    // The page needs a QApplication; qExec runs the test slots in order, with init and cleanup
    // around each one.
    QApplication app(argc, argv);
    TestEmployeesPage test;
    return QTest::qExec(&test, argc, argv);
}
