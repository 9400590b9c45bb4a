/*
 * Tests the employee picker dialog against a list seeded through the fixture. Each test opens the
 * dialog with a shared list of selected ids and an optional save action, then drives it by mouse,
 * keyboard or search text. It checks the listed rows, their check states, the avatar strip and the
 * shared list. Ticking edits the shared list in place, so the list keeps tick order. Saving hands
 * the list to the action and deletes the dialog; closing deletes it too but leaves the ticks
 * without calling the action. The helpers find rows by their display text, so they see only what
 * the current search lists.
 */
#include "employee_fixture.h"
#include "test_employees.h"

#include "employee_widgets/employee_select_model.h"
#include "employee_widgets/employee_select_pop.h"
#include "shell/controls/avatar_strip.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_save_button.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>

namespace {

// Ayşe, Mehmet and Işık are active; Zeynep is passive.
void seedEmployees()
{
    // The ids matter to the tests: employees/1 is Ayşe, 2 Mehmet, 3 the archived Zeynep and 4
    // Işık. Ayşe's name is in lower case, yet the tests expect her listed first, so the listing
    // order is not plain code-point order, where capitals come before "a".
    EmployeeFixture::setEmployees({
        EmployeeFixture::employee("employees/1", "ayşe yılmaz"),
        EmployeeFixture::employee("employees/2", "Mehmet Demir", {{"gender", "male"}}),
        EmployeeFixture::employee("employees/3", "Zeynep Kaya", {{"archived", true}, {"gender", "female"}}),
        EmployeeFixture::employee("employees/4", "Işık Ay"),
    });
}

// Reads the rows in the model's current order, so a search filter shows in the result.
QStringList listedNames(EmployeeSelectPop *pop)
{
    QStringList names;
    for (int row = 0; row < pop->model()->rowCount(); ++row)
        names.append(pop->model()->index(row).data().toString());
    return names;
}

// Clicks the centre of the row's visual rectangle in the viewport, so the tick goes through the
// view's own mouse handling as a user's tap would.
void tapRow(EmployeeSelectPop *pop, const QString &name)
{
    for (int row = 0; row < pop->model()->rowCount(); ++row) {
        const QModelIndex index = pop->model()->index(row);
        if (index.data().toString() == name) {
            QTest::mouseClick(pop->list()->viewport(), Qt::LeftButton, {},
                              pop->list()->visualRect(index).center());
            return;
        }
    }
    // The loop returns on the first match, so this is reached only when no listed row has that
    // text.
    QFAIL(qPrintable(QStringLiteral("no row %1").arg(name)));
}

// Which strip places show an employee (true) or a blank avatar (false).
QList<bool> stripFaces(EmployeeSelectPop *pop)
{
    QList<bool> faces;
    // An empty optional is a blank avatar: a selected id for which no listed employee has a face.
    for (const std::optional<AvatarLook> &look : pop->strip()->avatars())
        faces.append(look.has_value());
    return faces;
}

} // namespace

void TestEmployees::pickerSavesCallerListInTickOrder()
{
    seedEmployees();
    // Mehmet's id comes before Ayşe's, so the strip starts with Mehmet although Ayşe is listed
    // first.
    auto selected = std::make_shared<QStringList>(QStringList{"employees/2", "employees/1"});
    QList<QStringList> saved;
    EmployeeSelectPop *pop =
        EmployeeSelectPop::open(selected, [&](const QStringList &ids) { saved.append(ids); });
    QVERIFY(QTest::qWaitForWindowExposed(pop));
    // The tester checks the model's signals and indexes for as long as it lives and reports any
    // breach as a QtTest failure.
    QAbstractItemModelTester tester(pop->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(pop->windowTitle(), QStringLiteral("Personel Seç"));
    QCOMPARE(pop->size(), QSize(480, 700));
    // Active employees in the order of their names; the passive one is not listed.
    QCOMPARE(listedNames(pop), (QStringList{"ayşe yılmaz", "Işık Ay", "Mehmet Demir"}));
    // Rows 0 and 2 are Ayşe and Mehmet, both in the starting list; Işık on row 1 is not.
    QCOMPARE(pop->model()->index(0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(pop->model()->index(1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(pop->model()->index(2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(pop->strip()->isVisible());
    QCOMPARE(stripFaces(pop), (QList<bool>{true, true}));
    QCOMPARE(pop->strip()->avatars()[0]->name, QStringLiteral("Mehmet Demir")); // in tick order

    // A new tick is appended to the end of the list.
    tapRow(pop, "Işık Ay");
    QCOMPARE(*selected, (QStringList{"employees/2", "employees/1", "employees/4"}));
    // Unticking removes the id from its place; ticking it again appends it at the end, so the
    // order is tick order, not listing order.
    tapRow(pop, "Mehmet Demir");
    QCOMPARE(*selected, (QStringList{"employees/1", "employees/4"}));
    tapRow(pop, "Mehmet Demir");
    QCOMPARE(*selected, (QStringList{"employees/1", "employees/4", "employees/2"}));
    QCOMPARE(pop->strip()->avatars().size(), 3);

    // A QPointer turns null when the dialog is deleted, so the QTRY_VERIFY below waits for a
    // deferred deletion.
    QPointer<EmployeeSelectPop> guard(pop);
    QTest::mouseClick(pop->saveButton(), Qt::LeftButton);
    // The save action runs exactly once, with the final order.
    QCOMPARE(saved, (QList<QStringList>{{"employees/1", "employees/4", "employees/2"}}));
    QTRY_VERIFY(!guard);
}

void TestEmployees::pickerKeepsPassiveSelection()
{
    seedEmployees();
    // employees/3 is archived and employees/9 is in no seeded record.
    auto selected = std::make_shared<QStringList>(QStringList{"employees/3", "employees/9"});
    QStringList saved;
    EmployeeSelectPop *pop = EmployeeSelectPop::open(selected, [&](const QStringList &ids) { saved = ids; });
    // A passive and an unknown employee: blank avatars, handed back as they were.
    QCOMPARE(stripFaces(pop), (QList<bool>{false, false}));
    tapRow(pop, "ayşe yılmaz");
    QCOMPARE(stripFaces(pop), (QList<bool>{false, false, true}));
    QTest::mouseClick(pop->saveButton(), Qt::LeftButton);
    // The passive and unknown ids stay in front of the new tick, unchanged.
    QCOMPARE(saved, (QStringList{"employees/3", "employees/9", "employees/1"}));
}

void TestEmployees::pickerSearch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");
    // Each strip place shows a face only while its ticked employee is among the listed rows.
    QTest::addColumn<QList<bool>>("faces"); // Ayşe and Mehmet are ticked
    QTest::newRow("empty") << "" << QStringList{"ayşe yılmaz", "Işık Ay", "Mehmet Demir"}
                           << QList<bool>{true, true};
    // "MEH" matches Mehmet regardless of case; Ayşe is filtered out, so her place turns blank.
    QTest::newRow("upper case") << "MEH" << QStringList{"Mehmet Demir"} << QList<bool>{false, true};
    // The match may start inside a word: "ılma" matches part of "yılmaz".
    QTest::newRow("inside a word") << "ılma" << QStringList{"ayşe yılmaz"} << QList<bool>{true, false};
    QTest::newRow("shared part") << "ay" << QStringList{"ayşe yılmaz", "Işık Ay"} << QList<bool>{true, false};
    // İ, I, ı and i are one letter in a search.
    QTest::newRow("dotless i finds I") << "ışık" << QStringList{"Işık Ay"} << QList<bool>{false, false};
    // Zeynep's name matches, but archived employees are never listed.
    QTest::newRow("passive never") << "zeynep" << QStringList{} << QList<bool>{false, false};
}

void TestEmployees::pickerSearch()
{
    QFETCH(QString, search);
    QFETCH(QStringList, listed);
    QFETCH(QList<bool>, faces);
    seedEmployees();
    auto selected = std::make_shared<QStringList>(QStringList{"employees/1", "employees/2"});
    // An empty save action, since this test never saves.
    EmployeeSelectPop *pop = EmployeeSelectPop::open(selected, {});
    pop->searchField()->insert(search); // QTest types ASCII only
    // The rows are checked straight after the insert with no wait, so filtering happens within the
    // text change.
    QCOMPARE(listedNames(pop), listed);
    QCOMPARE(stripFaces(pop), faces);
    // Searching never changes the selection.
    QCOMPARE(*selected, (QStringList{"employees/1", "employees/2"}));
}

void TestEmployees::pickerTickSurvivesClose()
{
    seedEmployees();
    auto selected = std::make_shared<QStringList>();
    bool saved = false;
    EmployeeSelectPop *pop = EmployeeSelectPop::open(selected, [&](const QStringList &) { saved = true; });
    tapRow(pop, "Mehmet Demir");
    QPointer<EmployeeSelectPop> guard(pop);
    QTest::mouseClick(pop->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QVERIFY(!saved);
    // The tick was written into the shared list when it was made, so closing without saving keeps
    // it.
    QCOMPARE(*selected, QStringList{"employees/2"});
}

void TestEmployees::pickerWithoutEmployeesOrSave()
{
    // No list given, no employees, no save action: the field and both buttons still show, and
    // saving only closes.
    EmployeeSelectPop *pop = EmployeeSelectPop::open(nullptr, {});
    QVERIFY(QTest::qWaitForWindowExposed(pop));
    QCOMPARE(pop->model()->rowCount(), 0);
    QVERIFY(pop->searchField()->isVisible());
    QCOMPARE(pop->searchField()->placeholderText(), QStringLiteral("Ara"));
    QVERIFY(pop->closeButton()->isVisible() && pop->closeButton()->isEnabled());
    QVERIFY(pop->saveButton()->isVisible());
    // Unlike the seeded case, where the strip is visible, an empty selection hides the strip.
    QVERIFY(pop->strip()->isHidden());
    QPointer<EmployeeSelectPop> guard(pop);
    QTest::mouseClick(pop->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
}

void TestEmployees::pickerStripCountsHidden()
{
    QList<std::shared_ptr<EmployeeModel>> employees;
    auto selected = std::make_shared<QStringList>();
    for (int i = 1; i <= 30; ++i) {
        employees.append(EmployeeFixture::employee(QStringLiteral("employees/%1").arg(i),
                                                   QStringLiteral("Kişi %1").arg(i)));
        selected->append(QStringLiteral("employees/%1").arg(i));
    }
    EmployeeFixture::setEmployees(employees);
    EmployeeSelectPop *pop = EmployeeSelectPop::open(selected, {});
    QVERIFY(QTest::qWaitForWindowExposed(pop));
    AvatarStrip *strip = pop->strip();
    const int places = strip->placeCount();
    // The place count depends on the strip's width; these bounds make 30 ticks overflow while 3
    // still fit.
    QVERIFY(places > 3 && places < 30);
    // The last place counts the avatars left out.
    QCOMPARE(strip->shownCount(), places - 1);
    // For example, with 8 places, 7 faces show and the badge counts 30 - 7 = 23.
    QCOMPARE(strip->hiddenCount(), 30 - (places - 1));
    // Few enough to fit: no badge.
    selected->erase(selected->begin() + 3, selected->end());
    // Erasing from a plain QStringList sends no signal, so a search change makes the dialog read
    // the list again.
    pop->searchField()->setText(QStringLiteral("K")); // a rebuild
    QCOMPARE(strip->shownCount(), 3);
    QCOMPARE(strip->hiddenCount(), 0);
}

void TestEmployees::pickerKeyboard()
{
    seedEmployees();
    auto selected = std::make_shared<QStringList>();
    EmployeeSelectPop *pop = EmployeeSelectPop::open(selected, {});
    // The offscreen platform leaves the first window active: the dialog is made the active one.
    QApplication::setActiveWindow(pop);
    QVERIFY(QTest::qWaitForWindowActive(pop));
    // The search field has focus when the dialog opens.
    QCOMPARE(QApplication::focusWidget(), pop->searchField());
    QTest::keyClick(pop->searchField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pop->list());
    // Row 2 in the sorted listing is Mehmet.
    pop->list()->setCurrentIndex(pop->model()->index(2)); // Mehmet Demir
    QTest::keyClick(pop->list(), Qt::Key_Space);
    QCOMPARE(*selected, QStringList{"employees/2"});
    // Return also toggles the current row, so the tick made by Space is undone.
    QTest::keyClick(pop->list(), Qt::Key_Return);
    QVERIFY(selected->isEmpty());
}
