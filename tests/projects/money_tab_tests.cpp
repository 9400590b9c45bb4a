/*
 * Tests the project page's expense and payment tabs. Model-level tests use in-memory ledger
 * records built by expense() and mayDay(). End-to-end tests use MoneyPage, which opens a stored
 * project on one money tab. They go through the LedgerAdd and LedgerEdit forms and
 * DeleteConfirmDialog, then check row order, menus by user role, the fixed sides of each form,
 * archive requests and balance queries. Tests that change the global accounts, language table or
 * user roles put back the earlier values at the end.
 */
#include "test_projects.h"

#include "projects_fixture.h"
#include "sub_user.h"
#include "top_level_widgets.h"

#include "accounts/ledger_add.h"
#include "accounts/ledger_edit.h"
#include "project_widgets/payments_list_model.h"
#include "project_widgets/project_payment_list_item.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/expenses_list_model.h"
#include "projects/ledger_by_date_list_model.h"
#include "projects/project_expenses_list_item.h"
#include "projects/project_expenses_widget.h"
#include "projects/project_payments_widget.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "server/balance_update.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/forms/form_text_field.h"
#include "shell/mdi/mdi_controller.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Milliseconds of a day of May 2026 at noon, Istanbul time.
double mayDay(int day)
{
    // A later day gives a larger value, which the date-ordering checks below rely on.
    return double(QDateTime(QDate(2026, 5, day), QTime(12, 0)).toMSecsSinceEpoch());
}

// Every entry is 10 TRY from accounts/main to projects/p1. Only the id, date and tags vary, and
// payments pass {"payment"} as their tags.
std::shared_ptr<LedgerModel> expense(const QString &id, double date, const QStringList &tags = {"expense"})
{
    return std::make_shared<LedgerModel>(LedgerModel::fromJson({{"_id", id},
                                                                {"_from", "accounts/main"},
                                                                {"_to", "projects/p1"},
                                                                {"value", 10.0},
                                                                {"currency", "TRY"},
                                                                {"date", date},
                                                                {"tags", QJsonArray::fromStringList(tags)}}));
}

// Reads Qt::UserRole + 1 of column 0 in each row, which these models answer with the record id.
QStringList rowIds(const QAbstractItemModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.index(row, 0).data(Qt::UserRole + 1).toString());
    return ids;
}

// The project page of a stored TRY project on one of its money tabs, with "accounts/main".
struct MoneyPage
{
    // Writes the TRY account first and waits until the project is in the global project list. It
    // then builds the page without a navigator, waits for loading to end and only then selects the
    // tab.
    MoneyPage(ProjectsFixture &fixture, const QString &tab)
    {
        fixture.write("accounts",
                      {{"_id", "accounts/main"}, {"name", "ana kasa"}, {"default_currency", "TRY"}});
        project = fixture.addProject("köprü onarımı");
        if (!waitUntil([this] {
                for (const auto &listed : projectList().value())
                    if (listed->id == project->id)
                        return true;
                return false;
            }))
            qWarning("the project did not reach the project list");
        page = std::make_unique<DesktopProjectsAccount>(project, nullptr, fixture.host());
        page->resize(1200, 700);
        page->show();
        if (!waitUntil([this] { return !page->state().loading().value(); }))
            qWarning("the project page did not load");
        page->state().selectedTab().set(tab);
    }
    // Both money widgets cast to LedgerTabWidget; any other tab content gives null.
    LedgerTabWidget *tab() const { return qobject_cast<LedgerTabWidget *>(page->tabContent()); }
    QString projectId() const { return *project->id; }

    std::shared_ptr<ProjectModel> project;
    std::unique_ptr<DesktopProjectsAccount> page;
};

// Gathers the ids of every "ledger.archive" request in order, and gives an empty list when none
// was sent.
QStringList archivedIds(const RequestRecorder &recorder)
{
    QStringList ids;
    for (const RecordedRequest &request : recorder.requests())
        if (request.action == QLatin1String("ledger.archive"))
            ids.append(request.data.value("ids").toVariant().toStringList());
    return ids;
}

} // namespace

// The category is the first tag other than "expense", wherever it sits. No such tag gives "Diğer"
// in black, and an unknown tag is shown as typed, in grey.
void TestProjects::expenseRows_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("fuel") << QStringList{"expense", "yakit"} << "Yakıt" << QColor(0xFF, 0x98, 0x00);
    QTest::newRow("category first") << QStringList{"yemek", "expense"} << "Yemek" << QColor(0xF4, 0x43, 0x36);
    QTest::newRow("only expense") << QStringList{"expense"} << "Diğer" << QColor(Qt::black);
    QTest::newRow("no tags") << QStringList{} << "Diğer" << QColor(Qt::black);
    QTest::newRow("unknown") << QStringList{"expense", "xyz"} << "xyz" << QColor(0x9E, 0x9E, 0x9E);
}

void TestProjects::expenseRows()
{
    QFETCH(QStringList, tags);
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    const auto entry = expense("ledger/e1", mayDay(3), tags);
    const ProjectExpensesListItem::Category category = ProjectExpensesListItem::category(*entry);
    QCOMPARE(category.name, name);
    QCOMPARE(category.color, colour);
    // Only a category missing from the table takes the generic symbol.
    QCOMPARE(category.icon == 0xE574, name == QLatin1String("xyz"));

    // The global accounts are saved, replaced by one account named "merkez kasa", and restored
    // afterwards. accountName finds the entry's _from account and title-cases its name.
    const QList<std::shared_ptr<AccountModel>> accounts = accountsList().value();
    accountsList().replaceAll({std::make_shared<AccountModel>(
        AccountModel::fromJson({{"_id", "accounts/main"}, {"_key", "main"}, {"name", "merkez kasa"}}))});
    QCOMPARE(ProjectExpensesListItem::accountName(*entry), QStringLiteral("Merkez Kasa"));
    accountsList().replaceAll(accounts);
}

void TestProjects::moneyRowsOrder()
{
    RecordList<LedgerModel> expenses;
    expenses.replaceAll(
        {expense("ledger/3", mayDay(3)), expense("ledger/1", mayDay(1)), expense("ledger/7", mayDay(7))});
    ExpensesListModel model(expenses);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The source list holds days 3, 1 and 7; the model shows them newest first as 7, 3, 1.
    QCOMPARE(rowIds(model), (QStringList{"ledger/7", "ledger/3", "ledger/1"}));
    // A pushed expense takes its place by date, as an inserted row (the view keeps its current row
    // and scroll position); the page's list keeps its own order.
    const QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    // The day-5 entry goes between 7 and 3 in the model, but stays last (index 3) in the source
    // list.
    expenses.append(expense("ledger/5", mayDay(5)));
    QCOMPARE(rowIds(model), (QStringList{"ledger/7", "ledger/5", "ledger/3", "ledger/1"}));
    QCOMPARE(expenses.at(3)->id.toString(), QStringLiteral("ledger/5"));
    // Removes source index 0, which is ledger/3, leaving 7, 5, 1 in the model.
    expenses.removeAt(0);
    QCOMPARE(rowIds(model), (QStringList{"ledger/7", "ledger/5", "ledger/1"}));
    // One insert and no reset: the model tracked both changes row by row.
    QCOMPARE(inserts.size(), 1);
    QCOMPARE(resets.size(), 0);

    // Payments too, newest first: a pushed one takes its place by date.
    RecordList<LedgerModel> payments;
    payments.replaceAll(
        {expense("ledger/b", mayDay(1), {"payment"}), expense("ledger/a", mayDay(3), {"payment"})});
    ProjectPaymentsWidget tab(std::make_shared<ProjectModel>(), payments);
    QCOMPARE(rowIds(*tab.model()), (QStringList{"ledger/a", "ledger/b"}));
    payments.append(expense("ledger/c", mayDay(7), {"payment"}));
    QCOMPARE(rowIds(*tab.model()), (QStringList{"ledger/c", "ledger/a", "ledger/b"}));
    payments.append(expense("ledger/d", mayDay(2), {"payment"}));
    QCOMPARE(rowIds(*tab.model()), (QStringList{"ledger/c", "ledger/a", "ledger/d", "ledger/b"}));
    QCOMPARE(tab.header()->title()->text(), QStringLiteral("Ödemeler"));
    QCOMPARE(tab.header()->height(), ListHeaderBar::kHeight);
    QCOMPARE(tab.addButton()->toolTip(), QStringLiteral("Ödeme Ekle"));
    // Replacing the language table relabels the header and tooltip at once; an empty table brings
    // back the defaults.
    lang().replaceAll({{"L628", "Payments"}, {"L625", "Add payment"}});
    QCOMPARE(tab.header()->title()->text(), QStringLiteral("Payments"));
    QCOMPARE(tab.addButton()->toolTip(), QStringLiteral("Add payment"));
    lang().replaceAll({});
    // Emptying the source list brings up the empty card.
    payments.replaceAll({});
    QVERIFY(tab.noData()->isVisibleTo(&tab));
}

void TestProjects::moneyMenuByRoles()
{
    const QStringList roles = userRoles();
    RecordList<LedgerModel> expenses;
    expenses.replaceAll({expense("ledger/1", mayDay(1))});
    ProjectExpensesWidget tab(std::make_shared<ProjectModel>(), expenses);
    tab.resize(400, 400);
    tab.show();
    QCOMPARE(tab.header()->title()->text(), QStringLiteral("Masraflar Listesi"));
    QCOMPARE(tab.addButton()->toolTip(), QStringLiteral("Masraf Ekle"));
    // No roles at all gives both entries. "accounting_edit_records" alone gives only "Düzenle",
    // and an unrelated role gives none. The add button stays enabled in every case.
    for (const auto &[granted, entries] :
         {std::pair{QStringList{}, QStringList{"Düzenle", "Sil"}},
          std::pair{QStringList{"accounting_edit_records"}, QStringList{"Düzenle"}},
          std::pair{QStringList{"x"}, QStringList{}}}) {
        setUserRoles(granted);
        QMenu *menu = tab.showContextMenu(0, QPoint(10, 10));
        // The menu marks its row while open, and closing it resets the mark to -1.
        QCOMPARE(tab.menuRow().value(), 0);
        QCOMPARE(visibleEntries(menu), entries);
        menu->close();
        QCOMPARE(tab.menuRow().value(), -1);
        QVERIFY(tab.addButton()->isEnabled());
    }
    // Restores the caller's roles so later tests see them unchanged.
    setUserRoles(roles);
}

void TestProjects::moneyFormsByTab_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("expenseTab");
    QTest::newRow("expenses") << "expenses" << true;
    QTest::newRow("payments") << "payments" << false;
}

// On the expenses tab the form goes from accounts/main to the project with the source editable. On
// payments it goes from the project to accounts/main with the target editable. Neither form may
// swap sides. After saving 250, the row comes back by push with the same sides, and for expenses
// with the tags expense and yemek. The editor keeps the same flags.
void TestProjects::moneyFormsByTab()
{
    QFETCH(QString, tab);
    QFETCH(bool, expenseTab);
    ProjectsFixture fixture;
    MoneyPage page(fixture, tab);
    QVERIFY(page.tab());
    QVERIFY(page.tab()->noData()->isVisibleTo(page.tab()));

    QTest::mouseClick(page.tab()->addButton(), Qt::LeftButton);
    auto *form = fixture.topForm<LedgerAdd>();
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    if (expenseTab) // the category strip reports its first category once shown
        QTRY_COMPARE(form->state().categories(), QStringList{"yemek"});
    QCOMPARE(fixture.openWindows().constLast()->title(),
             expenseTab ? QStringLiteral("Masraf Ekle") : QStringLiteral("Ödeme Ekle"));
    const LedgerFormState::Flags &flags = form->state().flags();
    QVERIFY(!flags.swappable);
    QCOMPARE(flags.isExpense, expenseTab);
    QCOMPARE(flags.sourceEnabled, expenseTab);
    QCOMPARE(flags.targetEnabled, !expenseTab);
    const QString from = expenseTab ? QStringLiteral("accounts/main") : page.projectId();
    const QString to = expenseTab ? page.projectId() : QStringLiteral("accounts/main");
    QCOMPARE(form->state().entry().from.toString(), from);
    QCOMPARE(form->state().entry().to.toString(), to);
    QCOMPARE(form->state().currency(), QStringLiteral("TRY"));
    form->descriptionField()->edit()->insert("çimento");
    QTest::keyClicks(form->amountField()->edit(), "250");
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    // The row shows once the service has pushed the record to the page.
    QTRY_COMPARE(page.tab()->listView()->model()->rowCount(), 1);
    QVERIFY(page.tab()->listView()->isVisibleTo(page.tab()));
    const std::shared_ptr<LedgerModel> stored = page.tab()->entry(0);
    QCOMPARE(stored->from.toString(), from);
    QCOMPARE(stored->to.toString(), to);
    if (expenseTab)
        QCOMPARE(stored->tags.value_or(QJsonArray()), (QJsonArray{"expense", "yemek"}));

    // The editor keeps the same sides fixed.
    page.tab()->editEntry(0);
    auto *editor = fixture.topForm<LedgerEdit>();
    QVERIFY(editor);
    QCOMPARE(fixture.openWindows().constLast()->title(),
             expenseTab ? QStringLiteral("Masraf Düzenle") : QStringLiteral("Ödeme Düzenle"));
    QVERIFY(!editor->state().flags().swappable);
    QCOMPARE(editor->state().flags().isExpense, expenseTab);
    QCOMPARE(editor->state().flags().sourceEnabled, expenseTab);
    QCOMPARE(editor->state().flags().targetEnabled, !expenseTab);
    // Closes the editor through the MDI controller and waits until no windows are left open.
    mdiController().closeWindow(fixture.openWindows().constLast()->key());
    QTRY_VERIFY(fixture.openWindows().isEmpty());
}

void TestProjects::moneyDeleteByTab_data()
{
    // Reuses the rows of moneyFormsByTab: one per tab.
    moneyFormsByTab_data();
}

void TestProjects::moneyDeleteByTab()
{
    QFETCH(QString, tab);
    QFETCH(bool, expenseTab);
    ProjectsFixture fixture(true);
    MoneyPage page(fixture, tab);
    // The expense is written directly with a fuel tag, while the payment goes through addPayment.
    // Balances are then recomputed for the project only.
    const QString p = page.projectId();
    const QJsonObject record = expenseTab ? fixture.write("ledger",
                                                          {{"_from", "accounts/main"},
                                                           {"_to", p},
                                                           {"value", 40.0},
                                                           {"currency", "TRY"},
                                                           {"project_link_id", p},
                                                           {"tags", QJsonArray{"expense", "yakit"}}},
                                                          {{"date", QJsonArray{mayDay(2)}}})
                                          : fixture.addPayment(p, 40.0, "TRY");
    const QString id = record.value("_id").toString();
    const QFuture<void> balanced = updateBalances(std::nullopt, std::nullopt, p);
    QTRY_VERIFY(balanced.isFinished());
    QTRY_COMPARE(page.tab()->listView()->model()->rowCount(), 1);
    const auto listedProject = [p]() -> std::shared_ptr<ProjectModel> {
        for (const auto &listed : projectList().value())
            if (listed->id == p)
                return listed;
        return nullptr;
    };
    // For payments, the wait until the project's TRY balance is nonzero lets its later drop to 0
    // show that the archive triggered a recompute.
    if (!expenseTab)
        QTRY_VERIFY(listedProject()->balance && listedProject()->balance->getValueForCurrency("TRY") != 0.0);

    // "İptal", Escape or the window's close send nothing and clear the row's mark.
    fixture.recorder().clear();
    // Way 0 cancels, way 1 presses Escape and way 2 closes the window. The last menu action opens
    // the delete dialog each time.
    for (int way = 0; way < 3; ++way) {
        QMenu *menu = page.tab()->showContextMenu(0, QPoint(10, 10));
        menu->actions().constLast()->trigger();
        menu->close();
        const QPointer<DeleteConfirmDialog> dialog = openDeleteDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(),
                 expenseTab ? QStringLiteral("Masraf Sil") : QStringLiteral("Ödeme Sil"));
        QVERIFY(expenseTab ? bool(dialog->findChild<ProjectExpensesListItem *>())
                           : bool(dialog->findChild<ProjectPaymentListItem *>()));
        if (way == 0)
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        // Accepts either a deleted or a merely hidden dialog, since each way may end the dialog
        // differently.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(page.tab()->menuRow().value(), -1);
    }
    QTest::qWait(100);
    QVERIFY(archivedIds(fixture.recorder()).isEmpty());

    page.tab()->archiveEntry(0);
    QTest::mouseClick(openDeleteDialog()->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(page.tab()->listView()->model()->rowCount(), 0);
    QCOMPARE(archivedIds(fixture.recorder()), QStringList{id});
    // Archiving an expense asks for no balance update; the 200 ms wait gives a stray query time to
    // appear.
    if (expenseTab) {
        QTest::qWait(200);
        QVERIFY(balanceQueries(fixture.recorder()).isEmpty());
    } else {
        // Archiving a payment sends exactly one "project_balance_update" query, after the archive
        // request, and the project's balance returns to 0.
        QTRY_COMPARE(balanceQueries(fixture.recorder()), QStringList{"project_balance_update"});
        QStringList order;
        for (const RecordedRequest &request : fixture.recorder().requests())
            if (request.action == "ledger.archive" || request.action == "query.named")
                order.append(request.action);
        QCOMPARE(order, (QStringList{"ledger.archive", "query.named"}));
        QTRY_COMPARE(listedProject()->balance->getValueForCurrency("TRY"), 0.0);
    }
}

void TestProjects::refusedMoneyDeleteKeepsRow()
{
    ProjectsFixture fixture;
    MoneyPage page(fixture, "payments");
    fixture.addPayment(page.projectId(), 40.0, "TRY");
    QTRY_COMPARE(page.tab()->listView()->model()->rowCount(), 1);
    // Taken from the page state's payments, the record shared with other screens, so the refusal
    // can be checked on it directly.
    const std::shared_ptr<LedgerModel> listed = page.page->state().payments().at(0);
    fixture.cutOffService();
    page.tab()->archiveEntry(0);
    QTest::mouseClick(openDeleteDialog()->deleteButton(), Qt::LeftButton);
    // A refusal changes nothing visible, so the test waits a fixed time before checking that the
    // row is still there.
    QTest::qWait(500);
    QCOMPARE(page.tab()->listView()->model()->rowCount(), 1);
    // The list's record, which other screens share, was never marked.
    QVERIFY(!listed->archived.value_or(false));
}

// The test acts as a sub-user with project access and ledger edit and delete rights. It adds an
// expense of 75, edits it to 80 and archives it, then cuts the rights to project access only. With
// only that right, the menu offers nothing and the Delete key opens no dialog. The caller's roles
// are restored at the end.
void TestProjects::moneyTabsForASubUser()
{
    const QStringList roles = userRoles();
    ProjectsFixture fixture(true);
    MoneyPage page(fixture, "expenses");
    // Signed in as a sub-user who may see projects and edit and delete ledger records.
    actAsSubUser(fixture.service(), fixture.domain(),
                 {"menu_access_projects", "accounting_edit_records", "accounting_delete_records"});

    QTest::mouseClick(page.tab()->addButton(), Qt::LeftButton);
    auto *form = fixture.topForm<LedgerAdd>();
    QVERIFY(form);
    QTRY_COMPARE(form->state().categories(), QStringList{"yemek"});
    form->descriptionField()->edit()->insert("çimento");
    QTest::keyClicks(form->amountField()->edit(), "75");
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    QTRY_COMPARE(page.tab()->listView()->model()->rowCount(), 1);

    // The edit replaces the entry: the new value comes back by push.
    QMenu *menu = page.tab()->showContextMenu(0, QPoint(10, 10));
    QCOMPARE(visibleEntries(menu), (QStringList{"Düzenle", "Sil"}));
    menu->close();
    page.tab()->editEntry(0);
    auto *editor = fixture.topForm<LedgerEdit>();
    QVERIFY(editor);
    // Selecting all first makes the typed "80" replace the old amount instead of adding to it.
    editor->amountField()->edit()->selectAll();
    QTest::keyClicks(editor->amountField()->edit(), "80");
    editor->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    // The value is read again until the service pushes back the replaced entry.
    QTRY_COMPARE(page.tab()->entry(0)->value.toDouble(), 80.0);

    page.tab()->archiveEntry(0);
    QTest::mouseClick(openDeleteDialog()->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(page.tab()->listView()->model()->rowCount(), 0);
    QCOMPARE(archivedIds(fixture.recorder()).size(), 1);

    // Without either key the row offers nothing, and its Delete key sends nothing.
    fixture.write("ledger",
                  {{"_from", "accounts/main"},
                   {"_to", page.projectId()},
                   {"value", 5.0},
                   {"currency", "TRY"},
                   {"tags", QJsonArray{"expense", "yakit"}}},
                  {{"date", QJsonArray{mayDay(3)}}});
    QTRY_COMPARE(page.tab()->listView()->model()->rowCount(), 1);
    actAsSubUser(fixture.service(), fixture.domain(), {"menu_access_projects"});
    menu = page.tab()->showContextMenu(0, QPoint(10, 10));
    QVERIFY(visibleEntries(menu).isEmpty());
    menu->close();
    // Makes row 0 current so the Delete key acts on it.
    page.tab()->listView()->setCurrentIndex(page.tab()->listView()->model()->index(0, 0));
    QTest::keyClick(page.tab()->listView(), Qt::Key_Delete);
    QTest::qWait(100);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<DeleteConfirmDialog *>(widget) || !widget->isVisible());
    // Still the single archive from before: the refused Delete key sent nothing.
    QCOMPARE(archivedIds(fixture.recorder()).size(), 1);
    setUserRoles(roles);
}
