/*
 * Tests project work items: the list model over a RecordList, the texts of a row, the TaskAdd form
 * (its total, how it reads amounts, its checks and saving), contractor items, edits, and how saves
 * and deletes reach the stored project balance and the tasks tab. Form tests either build a
 * TaskAdd directly or open one with TaskAdd::open and fill the topmost form through typeItem.
 * Tests built on ProjectsFixture read back what the service stored, and some of them also read the
 * requests it recorded. Asynchronous results are awaited with QTRY.
 */
#include "test_projects.h"

#include "projects_fixture.h"

#include "project_widgets/task_add.h"
#include "project_widgets/task_add_state.h"
#include "project_widgets/task_list_item.h"
#include "project_widgets/tasks_list_model.h"
#include "project_widgets/tasks_widget.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/tasks_model.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/ripple.h"
#include "shell/controls/window_host.h"
#include "shell/forms/form_field.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds an item with the unit m2 and lets calculateAmount set its amount from price and quantity.
// Both default to 0.
std::shared_ptr<TasksModel> task(const QString &id, const QString &name, double price = 0,
                                 double quantity = 0)
{
    auto item = std::make_shared<TasksModel>();
    item->id = id;
    item->name = name;
    item->unitName = "m2";
    item->unitPrice = price;
    item->quantity = quantity;
    item->calculateAmount();
    return item;
}

// The balance of a stored project in one currency.
double storedBalance(ProjectsFixture &fixture, const QString &projectId, const QString &currency)
{
    return fixture.storedRecord(projectId).value("balance").toObject().value(currency).toDouble();
}

// Fills the topmost open TaskAdd form with a name, price and quantity. Returns null when no form
// is open.
TaskAdd *typeItem(ProjectsFixture &fixture, const QString &name, const QString &price,
                  const QString &quantity)
{
    auto *form = fixture.topForm<TaskAdd>();
    if (!form)
        return nullptr;
    typeText(form->nameEdit(), name);
    QTest::keyClicks(form->priceEdit(), price);
    QTest::keyClicks(form->quantityEdit(), quantity);
    return form;
}

} // namespace

void TestProjects::taskModelFollowsList()
{
    RecordList<TasksModel> tasks;
    TasksListModel model(tasks);
    // The tester checks the model's structure and signals on every change and reports through
    // QtTest failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The index keeps row positions by id, so upsert can either replace an item or append it.
    RecordIdIndex<TasksModel> rows(tasks);

    tasks.replaceAll({task("task/1", "sıva"), task("task/2", "boya")});
    // task/3 is new and gets appended. task/1 already exists and is replaced in place, so row 0
    // reads "Kaba Sıva" in title case.
    rows.upsert(task("task/3", "kaba inşaat"));
    rows.upsert(task("task/1", "kaba sıva"));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("Kaba Sıva"));
    // Removing row 1 (boya) leaves task/1 and task/3.
    QVERIFY(tasks.removeAt(1));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1), TasksListModel::IdRole).toString(), QStringLiteral("task/3"));
    // The index finds rows again after a removal moved them.
    QCOMPARE(rows.rowOf("task/3"), 1);
    rows.upsert(task("task/3", "kaba"));
    QCOMPARE(model.rowCount(), 2);
    // task() returns the record with its raw name and not the display text.
    QCOMPARE(model.task(1)->name, std::optional<QString>("kaba"));
    tasks.replaceAll({});
    QCOMPARE(model.rowCount(), 0);
}

void TestProjects::taskRowTexts()
{
    auto item = task("task/1", "SIVA yapımı", 12.5, 4);
    item->description = "salon   duvarları";
    // Turkish case rules: the capital I of "SIVA" is the dotless ı.
    QCOMPARE(TaskListItem::title(*item), QStringLiteral("Sıva Yapımı"));
    // Runs of spaces collapse to one space, and each word is capitalised.
    QCOMPARE(TaskListItem::description(*item), QStringLiteral("Salon Duvarları"));
    // m2 shows as its long unit name, then the quantity, then the unit price in the given
    // currency.
    QCOMPARE(TaskListItem::detailLine(*item, "EUR"), QStringLiteral("4 Metre Kare  |  €12.50"));
    QCOMPARE(TaskListItem::amountText(*item, "EUR"), QStringLiteral("€50.00"));
    item->unitName = "parça";
    item->amount.reset();
    // The unit "parça" shows as it is stored.
    QCOMPARE(TaskListItem::detailLine(*item, "TRY"), QStringLiteral("4 parça  |  ₺12.50"));
    // Without an amount the text is zero, not price × quantity.
    QCOMPARE(TaskListItem::amountText(*item, "TRY"), QStringLiteral("₺0.00"));
}

void TestProjects::taskFormTotalAndStoredItem()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü", "EUR");
    TaskAdd::open({}, project);
    // Typing 12.5 × 4 gives the €50.00 total checked below.
    TaskAdd *form = typeItem(fixture, "sıva", "12.5", "4");
    QVERIFY(form);
    // The window capitalises its title.
    QCOMPARE(fixture.openWindows().constLast()->title(), Formating().capitalize(TaskAdd::titleFor(true)));
    QCOMPARE(TaskAdd::titleFor(true), QStringLiteral("Yapılacak İş Ekle"));
    // m2 is the unit chosen when nothing else is picked.
    QCOMPARE(form->unitBox()->currentData().toString(), QStringLiteral("m2"));
    QCOMPARE(form->currencySuffix()->text(), QStringLiteral("EUR"));
    QCOMPARE(form->totalLabel()->text(), QStringLiteral("€50.00"));

    // Saving closes the window once the write has finished.
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    const QJsonArray stored = fixture.stored("task");
    QCOMPARE(stored.size(), 1);
    const QJsonObject item = stored.first().toObject();
    QCOMPARE(item.value("amount").toDouble(), 50.0);
    QCOMPARE(item.value("unit_price").toDouble(), 12.5);
    QCOMPARE(item.value("quantity").toDouble(), 4.0);
    QCOMPARE(item.value("unit_name").toString(), QStringLiteral("m2"));
    QCOMPARE(item.value("type").toString(), QStringLiteral("project"));
    QCOMPARE(item.value("project_id").toString(), *project->id);
    // toBool(true) turns a missing field into a failure, so the stored item has to say false
    // explicitly.
    QCOMPARE(item.value("archived").toBool(true), false);
}

void TestProjects::taskFormAmountInputs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");  // under the price: the amount understood, or the refusal
    QTest::addColumn<QString>("total"); // of 4 units

    const QString refused = QStringLiteral("Tutar okunamadı: ondalık ayırıcıdan sonra en çok iki, binlik "
                                           "ayırıcıdan sonra tam üç rakam yazın (1.250,50 ya da 1,250.50).");
    // The point groups thousands and the comma marks decimals: 1250.50 × 4 = 5002.00.
    QTest::newRow("Turkish thousands and decimals") << "1.250,50"
                                                    << "₺1,250.50"
                                                    << "₺5,002.00";
    QTest::newRow("decimal comma") << "12,5"
                                   << "₺12.50"
                                   << "₺50.00";
    // A point followed by exactly three digits is read as a thousands separator: 12345 × 4 =
    // 49380.
    QTest::newRow("a group of three is thousands") << "12.345"
                                                   << "₺12,345.00"
                                                   << "₺49,380.00";
    // 33.33 × 4 = 133.32 exactly.
    QTest::newRow("awkward price") << "33,33"
                                   << "₺33.33"
                                   << "₺133.32";
    QTest::newRow("point first") << ".5"
                                 << "₺0.50"
                                 << "₺2.00";
    // A lone minus cannot be read at all. A negative number is read, but it is refused with its
    // own message.
    QTest::newRow("minus") << "-" << refused << "₺0.00";
    QTest::newRow("below zero") << "-12,5"
                                << "Tutar sıfırdan küçük olamaz."
                                << "₺0.00";
    QTest::newRow("letter") << "x" << refused << "₺0.00";
}

void TestProjects::taskFormAmountInputs()
{
    QFETCH(QString, typed);
    QFETCH(QString, note);
    QFETCH(QString, total);
    auto project = std::make_shared<ProjectModel>();
    project->id = "projects/p1";
    // The project has no currency, so the note and the total show lira.
    TaskAdd form({}, project, {}, {}, "key");
    form.show();
    // The quantity is typed first so that the total follows the price as it is typed.
    QTest::keyClicks(form.quantityEdit(), "4");
    QTest::keyClicks(form.priceEdit(), typed);
    // The text stays as typed; the note says what it was read as.
    QCOMPARE(form.priceEdit()->text(), typed);
    QCOMPARE(form.priceNote()->text(), note);
    QCOMPARE(form.totalLabel()->text(), total);
    // A refused price fails the form's check with the same message.
    form.validate();
    // fields()[3] is the price field. A price that was understood, whose note starts with ₺,
    // leaves that field without an error.
    QCOMPARE(form.fields()[3]->errorText(), note.startsWith(u'₺') ? QString() : note);

    // Cleared: no price, and the total follows.
    form.priceEdit()->selectAll();
    QTest::keyClick(form.priceEdit(), Qt::Key_Backspace);
    // Clearing the text unsets the draft price instead of storing 0.
    QVERIFY(!form.state().draft().unitPrice.has_value());
    QCOMPARE(form.totalLabel()->text(), QStringLiteral("₺0.00"));
}

void TestProjects::taskFormChecks()
{
    auto project = std::make_shared<ProjectModel>();
    project->id = "projects/p1";
    TaskAdd form({}, project, {}, {}, "key");
    form.show();
    // An empty form fails, with errors on the name, price and quantity.
    QVERIFY(!form.validate());
    const QList<FormField *> fields = form.fields();
    QCOMPARE(fields[0]->errorText(), QStringLiteral("Bu alan zorunludur"));
    QCOMPARE(fields[2]->errorText(), QString()); // "m2" is chosen
    QCOMPARE(fields[3]->errorText(), QStringLiteral("Geçerli bir fiyat girin"));
    QCOMPARE(fields[4]->errorText(), QStringLiteral("Geçerli bir miktar girin"));

    // Enter moves on; in the quantity it only ends the input.
    form.nameEdit()->setFocus();
    typeText(form.nameEdit(), "iş");
    QTest::keyClick(form.nameEdit(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), form.descriptionEdit());
    // Return in the description also moves on, to the unit box.
    QTest::keyClick(form.descriptionEdit(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), form.unitBox());
    form.quantityEdit()->setFocus();
    QTest::keyClicks(form.quantityEdit(), "2");
    QTest::keyClick(form.quantityEdit(), Qt::Key_Return);
    // Return in the quantity takes the focus away and does not start saving.
    QVERIFY(!form.quantityEdit()->hasFocus());
    QVERIFY(!form.state().isSaving().value());
}

void TestProjects::contractorModeItem()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü", "EUR");
    const auto contractor = std::make_shared<ContractorModel>(ContractorModel::fromJson(
        fixture.write("contractors", {{"name", "usta yapı"}, {"default_currency", "USD"}})));
    const auto link =
        std::make_shared<ProjectContractorsModel>(ProjectContractorsModel::fromJson(fixture.write(
            "project_contractors", {{"project_id", *project->id}, {"contractor_id", *contractor->id}})));

    TaskAdd::open({}, project, contractor, link);
    TaskAdd *form = typeItem(fixture, "çatı", "10", "3");
    QVERIFY(form);
    // The service books work items in the project's currency: the form shows it, not the contractor's.
    QCOMPARE(form->currencySuffix()->text(), QStringLiteral("EUR"));
    QCOMPARE(form->totalLabel()->text(), QStringLiteral("€30.00"));
    // The subtitle shows the contractor's name in title case.
    QCOMPARE(fixture.openWindows().constLast()->subTitle(), QStringLiteral("Usta Yapı"));
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    // A contractor without its link makes a project item.
    TaskAdd::open({}, project, contractor, {});
    QVERIFY(typeItem(fixture, "zemin", "5", "1"));
    fixture.topForm<TaskAdd>()->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    // The stored items are looked up by name instead of by their position.
    QHash<QString, QJsonObject> byName;
    for (const QJsonValue &value : fixture.stored("task"))
        byName.insert(value.toObject().value("name").toString(), value.toObject());
    const QJsonObject roof = byName.value("çatı");
    QCOMPARE(roof.value("type").toString(), QStringLiteral("contractor"));
    QCOMPARE(roof.value("project_id").toString(), *project->id);
    QCOMPARE(roof.value("contractor_id").toString(), *contractor->id);
    QCOMPARE(roof.value("project_contractor_id").toString(), *link->id);
    const QJsonObject floor = byName.value("zemin");
    QCOMPARE(floor.value("type").toString(), QStringLiteral("project"));
    // The project item carries no contractor id.
    QVERIFY(!floor.contains("contractor_id"));
    // The link's total follows its item, in the project's currency.
    QTRY_COMPARE(fixture.storedRecord(*link->id).value("total_due").toObject().value("EUR").toDouble(), 30.0);
}

void TestProjects::taskEditKeepsIdentity()
{
    ProjectsFixture fixture(true);
    const auto project = fixture.addProject("köprü");
    // The stored item is archived, and its amount is 2 × 10 = 20.
    const QJsonObject stored = fixture.write("task", {{"project_id", *project->id},
                                                      {"type", "project"},
                                                      {"name", "sıva"},
                                                      {"unit_name", "m3"},
                                                      {"unit_price", 10.0},
                                                      {"quantity", 2.0},
                                                      {"amount", 20.0},
                                                      {"archived", true}});
    const auto item = std::make_shared<TasksModel>(TasksModel::fromJson(stored));

    TaskAdd::open(item, project);
    TaskAdd::open(item, project); // raises the open editor
    QCOMPARE(fixture.openWindows().size(), 1);
    auto *form = fixture.topForm<TaskAdd>();
    QCOMPARE(fixture.openWindows().constLast()->title(), Formating().capitalize(TaskAdd::titleFor(false)));
    QCOMPARE(TaskAdd::titleFor(false), QStringLiteral("Yapılacak İş Düzenle"));
    // A whole price shows without decimals.
    QCOMPARE(form->priceEdit()->text(), QStringLiteral("10"));
    QCOMPARE(form->unitBox()->currentData().toString(), QStringLiteral("m3"));
    // Changing the quantity from 2 to 3 should make the amount 3 × 10 = 30.
    form->quantityEdit()->clear();
    QTest::keyClicks(form->quantityEdit(), "3");
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    QJsonObject sent;
    // The last record.new request holds the record that was saved.
    for (const RecordedRequest &request : fixture.recorder().requests()) {
        if (request.action == "record.new")
            sent = request.data.value("record").toObject();
    }
    // The edit keeps the record's id, key, revision and type as they were stored.
    for (const char *member : {"_id", "_key", "_rev", "type"})
        QCOMPARE(sent.value(member), stored.value(member));
    // The save sends archived as false even though the loaded item was archived.
    QCOMPARE(sent.value("archived"), QJsonValue(false));
    QCOMPARE(sent.value("amount").toDouble(), 30.0);
    QVERIFY(item->archived.value_or(false)); // the shown item stays as it was
}

void TestProjects::taskSaveAndDeleteUpdateBalances()
{
    ProjectsFixture fixture(true);
    const auto project = fixture.addProject("köprü", "USD");
    // The project starts with a 15 USD payment.
    fixture.addPayment(*project->id, 15, "USD");
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    page.state().selectedTab().set("tasks");
    QTRY_VERIFY(!page.state().loading().value());

    // Clearing the recorder means that only the requests made by the save are checked.
    fixture.recorder().clear();
    TaskAdd::open({}, project);
    typeItem(fixture, "sıva", "12.5", "4")->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    QTRY_COMPARE(page.state().tasks().size(), 1);
    // Work items less payments, in the project's currency, as the service pushes the project.
    QTRY_COMPARE(storedBalance(fixture, *project->id, "USD"), 35.0);
    QTRY_VERIFY(page.state().project().value()->balance &&
                page.state().project().value()->balance->getValueForCurrency("USD") == 35.0);
    // The service recomputes the project's balance in the write: the program asks for nothing more.
    QVERIFY(balanceQueries(fixture.recorder()).isEmpty());

    fixture.recorder().clear();
    QTRY_VERIFY(!page.state().loading().value());
    auto *tasks = qobject_cast<TasksWidget *>(page.tabContent());
    QVERIFY(tasks);
    // confirmDelete asks first, and the test clicks through the dialog it opens.
    tasks->confirmDelete(0);
    DeleteConfirmDialog *dialog = openDeleteDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(page.state().tasks().size(), 0);
    // With the item gone only the payment remains: 0 − 15 = −15.
    QTRY_COMPARE(storedBalance(fixture, *project->id, "USD"), -15.0);
    QTRY_VERIFY(page.state().project().value()->balance->getValueForCurrency("USD") == -15.0);
    // The first request the delete sends is a record.new write.
    QCOMPARE(fixture.recorder().actions().first(), QStringLiteral("record.new"));
    QVERIFY(balanceQueries(fixture.recorder()).isEmpty());
}

void TestProjects::refusedDeleteLeavesItem()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    fixture.write("task", {{"project_id", *project->id}, {"type", "project"}, {"name", "sıva"}});
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    page.state().selectedTab().set("tasks");
    QTRY_COMPARE(page.state().tasks().size(), 1);
    const std::shared_ptr<TasksModel> shown = page.state().tasks().at(0);

    // The tab shows its panel once every load of the page has ended.
    QTRY_VERIFY(!page.state().loading().value());
    auto *tasks = qobject_cast<TasksWidget *>(page.tabContent());
    QVERIFY(tasks);
    // From here on the service gives no answer, so the delete cannot go through.
    fixture.cutOffService();
    tasks->confirmDelete(0);
    DeleteConfirmDialog *dialog = openDeleteDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    // A fixed wait gives any reply time to arrive, since QTRY cannot wait for something that
    // should never happen.
    QTest::qWait(300);
    QCOMPARE(page.state().tasks().size(), 1);
    QCOMPARE(page.state().tasks().at(0), shown);
    // The shown record is not marked archived by the delete that did not go through.
    QCOMPARE(shown->archived, std::optional<bool>(false));
    QCOMPARE(tasks->model()->rowCount(), 1);
}

void TestProjects::pushedItemHighlightsOnce()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    page.resize(1200, 700);
    page.show();
    page.state().selectedTab().set("tasks");
    QTRY_VERIFY(!page.state().loading().value());
    auto *tasks = qobject_cast<TasksWidget *>(page.tabContent());
    QVERIFY(tasks);
    // Counts how often the tasks panel's ripple starts.
    QSignalSpy started(tasks->ripple(), &Ripple::started);

    // The task written here reaches the page as a push, which plays the ripple once for its id.
    const QString id =
        fixture.write("task", {{"project_id", *project->id}, {"type", "project"}, {"name", "boya"}})
            .value("_id")
            .toString();
    QTRY_COMPARE(started.size(), 1);
    QCOMPARE(started.first().first().toString(), id);

    // A row built again does not play it again. (The new panel may take the old one's address.)
    const QPointer<TasksWidget> old(tasks);
    page.state().selectedTab().set("summary");
    page.state().selectedTab().set("tasks");
    auto *again = qobject_cast<TasksWidget *>(page.tabContent());
    // Switching tabs away and back builds a new panel and destroys the old one.
    QVERIFY(again && !old);
    QVERIFY(!again->ripple()->isPending(id));

    // A tap selects the row and forgets the pushed item.
    QTest::mouseClick(again->listView()->viewport(), Qt::LeftButton, {},
                      again->listView()->visualRect(again->model()->index(0)).center());
    // The tap lands on row 0 and selects it.
    QCOMPARE(again->selectedIndex().value(), 0);
}

void TestProjects::rowMenuAndKeys()
{
    QWidget host;
    host.resize(600, 400);
    // The window host points to this widget for the test and is cleared at the end.
    WindowHost::set(&host);
    auto project = std::make_shared<ProjectModel>();
    project->id = "projects/p1";
    RecordList<TasksModel> items;
    items.replaceAll({task("task/1", "sıva", 10, 2), task("task/2", "boya", 5, 1)});
    // The panel is built straight from a record list, with no service behind it.
    auto *tasks = new TasksWidget(project, items, {}, {}, &host);
    tasks->resize(600, 400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Opening the menu on row 1 selects that row. Closing the menu clears the selection back to
    // −1.
    QMenu *menu = tasks->showContextMenu(1, host.mapToGlobal(QPoint(50, 50)));
    QVERIFY(menu);
    QCOMPARE(tasks->selectedIndex().value(), 1);
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->text());
    QCOMPARE(entries, (QStringList{"Düzenle", "Sil"}));
    menu->close();
    QCOMPARE(tasks->selectedIndex().value(), -1);

    // Delete on the current row asks first; the list is left to the service's push.
    tasks->listView()->setFocus();
    tasks->listView()->setCurrentIndex(tasks->model()->index(0));
    QTest::keyClick(tasks->listView(), Qt::Key_Delete);
    QPointer<DeleteConfirmDialog> dialog = openDeleteDialog();
    QVERIFY(dialog);
    // Escape closes the dialog without deleting anything, and the QPointer shows when the dialog
    // is gone.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    // The list still holds both items.
    QCOMPARE(items.size(), 2);
    WindowHost::set(nullptr);
}
