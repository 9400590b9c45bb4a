/*
 * Qt Test cases for the link page's payments tab and its list model: the row texts, which menu
 * entries each user role sees, adding, editing and deleting payments through their forms and
 * dialogs, the balances those changes update, and the newest-first order through loads, pushes and
 * reloads. PaymentsPage opens a seeded link's page, waits for its load and switches to the
 * payments tab. ledgerWrite builds a full payment write for the link, and createdPayment a record
 * to seed without a push, with a set creation stamp.
 */
#include "test_contractors.h"

#include "contractors_helpers.h"

#include "accounts/balance_display_widget.h"
#include "accounts/ledger_add.h"
#include "accounts/ledger_edit.h"
#include "contractors/contractor_payments_widget.h"
#include "contractors/contractor_profile_widget.h"
#include "contractors/desktop_project_contractor_account.h"
#include "contractors/desktop_project_contractor_account_state.h"
#include "project_widgets/payments_list_model.h"
#include "project_widgets/project_payment_list_item.h"
#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/balance_update.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/source_select_widget.h"
#include "shell/forms/form_text_field.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Parses a ledger record into a shared pointer, the form RecordList holds.
std::shared_ptr<LedgerModel> entryOf(const QJsonObject &json)
{
    return std::make_shared<LedgerModel>(LedgerModel::fromJson(json));
}
// The link page of a seeded link, loaded and on its payments tab.
struct PaymentsPage
{
    // seeded is declared before page, so the link is seeded before the page is built from it.
    explicit PaymentsPage(ProjectsFixture &fixture) : seeded(seedLink(fixture))
    {
        page = std::make_unique<DesktopProjectContractorAccount>(seeded.project, seeded.link,
                                                                 seeded.contractor, fixture.host());
        // The tab switch waits for the load, so the payments widget is built with its data.
        waitUntil([this] { return !page->state().loading().value(); });
        page->state().currentTab().set("payments");
    }
    ContractorPaymentsWidget *tab() const
    {
        // Null when the current tab is not the payments widget.
        return qobject_cast<ContractorPaymentsWidget *>(page->tabContent());
    }

    SeededLink seeded;
    std::unique_ptr<DesktopProjectContractorAccount> page;
};

QJsonObject ledgerWrite(const SeededLink &seeded, double value, double date)
{
    // A payment from the main account to the link, carrying the project, contractor and link ids
    // and the "payment" tag.
    return {{"_from", "accounts/main"},
            {"_to", seeded.linkId()},
            {"value", value},
            {"currency", "TRY"},
            {"date", date},
            {"description", "hakediş"},
            {"project_link_id", seeded.projectId()},
            {"contractor_link_id", seeded.contractorId()},
            {"project_contractor_link_id", seeded.linkId()},
            {"tags", QJsonArray{"payment"}}};
}

// A payment seeded without a push, with the creation stamp the service would have given it.
QJsonObject createdPayment(const SeededLink &seeded, const QString &id, double date, qint64 createdAt)
{
    QJsonObject record = payment(id, seeded.linkId(), date);
    // The tests give stamps such as 10, 20, 30, 40, so that payments with the same date have a
    // fixed creation order.
    record.insert("created_at", createdAt);
    return record;
}

} // namespace

void TestContractors::paymentsModel()
{
    // A model over a bare list; the tester checks the model's signals through replace, append,
    // replaceAt and removeAt.
    RecordList<LedgerModel> list;
    PaymentsListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.replaceAll({entryOf(payment("ledger/a", "project_contractors/l1", 1765000000000.0, 1250.5)),
                     entryOf(payment("ledger/b", "project_contractors/l1", 1765000000000.0))});
    list.append(entryOf(payment("ledger/c", "project_contractors/l1", 1.0)));
    list.replaceAt(1, entryOf(payment("ledger/b", "project_contractors/l1", 2.0)));
    // After removing row 0 ("ledger/a"), "ledger/b" leads and "ledger/c" follows.
    list.removeAt(0);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0), PaymentsListModel::IdRole).toString(), QStringLiteral("ledger/b"));

    // The row's texts: the date in the settings' language, the account end, the amount in its currency.
    const QList<std::shared_ptr<AccountModel>> accounts = accountsList().value();
    accountsList().replaceAll({std::make_shared<AccountModel>(
        AccountModel::fromJson({{"_id", "accounts/main"}, {"_key", "main"}, {"name", "merkez kasa"}}))});
    const LedgerModel paid =
        LedgerModel::fromJson(payment("ledger/a", "project_contractors/l1", 1765000000000.0, 1250.5));
    // The date is formatted in the settings' language from the record's millisecond value.
    QCOMPARE(ProjectPaymentListItem::dateText(paid), QStringLiteral("6 Ara 2025 08:46"));
    QCOMPARE(ProjectPaymentListItem::description(paid), QStringLiteral("Hakediş"));
    // An amount of 1250.5 in TRY gets the lira sign, a thousands comma and two decimals.
    QCOMPARE(ProjectPaymentListItem::amountText(paid), QStringLiteral("₺1,250.50"));
    QCOMPARE(ProjectPaymentListItem::accountName(paid), QStringLiteral("Merkez Kasa"));
    // A project's payment to an account names the receiving account.
    LedgerModel fromProject = paid;
    // A copy whose money goes from a project to an account; the receiving account is named, and
    // the EUR currency changes the sign.
    fromProject.from = QStringLiteral("projects/p1");
    fromProject.to = QStringLiteral("accounts/main");
    fromProject.currency = QStringLiteral("EUR");
    QCOMPARE(ProjectPaymentListItem::accountName(fromProject), QStringLiteral("Merkez Kasa"));
    QCOMPARE(ProjectPaymentListItem::amountText(fromProject), QStringLiteral("€1,250.50"));
    accountsList().replaceAll(accounts);
}

void TestContractors::menuByRoles_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QStringList>("entries");
    // With no roles or the manager role both entries show; the delete role shows only delete; an
    // unknown role shows neither.
    QTest::newRow("no roles") << QStringList{} << QStringList{"Düzenle", "Sil"};
    QTest::newRow("manager") << QStringList{"manager"} << QStringList{"Düzenle", "Sil"};
    QTest::newRow("delete only") << QStringList{"accounting_delete_records"} << QStringList{"Sil"};
    QTest::newRow("other") << QStringList{"x"} << QStringList{};
}

void TestContractors::menuByRoles()
{
    QFETCH(QStringList, roles);
    QFETCH(QStringList, entries);
    // Sets the user's roles before the tab is built, so its menu reflects them.
    setUserRoles(roles);
    RecordList<LedgerModel> list;
    list.replaceAll({entryOf(payment("ledger/a", "project_contractors/l1", 1000))});
    // The tab is built on its own, with empty link and contractor models over the one-payment
    // list.
    ContractorPaymentsWidget tab(std::make_shared<ProjectContractorsModel>(),
                                 std::make_shared<ContractorModel>(), list);
    tab.resize(400, 400);
    tab.show();
    // The add button is enabled for every role in the table.
    QVERIFY(tab.addButton()->isEnabled());
    QMenu *menu = tab.showContextMenu(0, QPoint(10, 10));
    QVERIFY(menu);
    // menuRow follows the row while its menu is open and is -1 once it closes.
    QCOMPARE(tab.menuRow().value(), 0);
    QStringList shown;
    // Hidden actions stay in the menu, so only visible ones are counted.
    for (const QAction *action : menu->actions()) {
        if (action->isVisible())
            shown.append(action->text());
    }
    QCOMPARE(shown, entries);
    menu->close();
    QCOMPARE(tab.menuRow().value(), -1);
}

// Checks that a payment added through the form reaches the list and lowers the link's balance.
void TestContractors::paymentThroughFormUpdatesBalance()
{
    ProjectsFixture fixture(true);
    PaymentsPage page(fixture);
    const SeededLink &seeded = page.seeded;
    // A work item of 5,000 for the link, and the balances its form asks for.
    fixture.write("task", {{"project_id", seeded.projectId()},
                           {"type", "contractor"},
                           {"contractor_id", seeded.contractorId()},
                           {"project_contractor_id", seeded.linkId()},
                           {"name", "kaba sıva"},
                           {"quantity", 1.0},
                           {"unit_price", 5000.0},
                           {"amount", 5000.0}});
    // A work item of 5,000 for the link; the service is asked to recompute the contractor's, the
    // link's and the project's balances.
    updateBalances(seeded.contractorId(), seeded.linkId(), seeded.projectId());
    BalanceDisplayWidget *balance = page.page->profile()->balanceView();
    // One balance chip showing 5,000.00 before any payment.
    QTRY_COMPARE(balance->chips().size(), 1);
    QVERIFY(balance->chips().first()->text().contains(QStringLiteral("5,000.00")));

    // The add button opens the payment form with the main account as source and the link as a
    // fixed target; the target cannot be changed or swapped, the source can.
    QTest::mouseClick(page.tab()->addButton(), Qt::LeftButton);
    auto *form = fixture.topForm<LedgerAdd>();
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(fixture.openWindows().constLast()->title(), QStringLiteral("Ödeme Ekle"));
    QCOMPARE(form->state().entry().from.toString(), QStringLiteral("accounts/main"));
    QCOMPARE(form->state().entry().to.toString(), seeded.linkId());
    QVERIFY(!form->state().flags().swappable);
    QVERIFY(!form->state().flags().targetEnabled);
    QVERIFY(form->state().flags().sourceEnabled);
    QCOMPARE(form->state().targetType(), SourceListType::projectcontractors);
    QCOMPARE(form->state().sourceType(), SourceListType::accounts);
    form->descriptionField()->edit()->insert("hakediş");
    // A payment of 1000: after saving, the form closes, the payment is listed and the chip shows
    // 5,000 - 1,000 = 4,000.00.
    QTest::keyClicks(form->amountField()->edit(), "1000");
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    QTRY_COMPARE(page.page->state().payments().size(), 1);
    QTRY_VERIFY(balance->chips().size() == 1 &&
                balance->chips().first()->text().contains(QStringLiteral("4,000.00")));
    QCOMPARE(page.tab()->model()->rowCount(), 1);
}

// Checks that editing a payment replaces its record with a new one that is listed once, at the
// top.
void TestContractors::editedPaymentShowsOnce()
{
    ProjectsFixture fixture;
    PaymentsPage page(fixture);
    const SeededLink &seeded = page.seeded;
    auto &payments = page.page->state().payments();
    // Value 100 on date 1000 and value 200 on date 3000; newest first puts the newer one first.
    const QString older =
        fixture.write("ledger", ledgerWrite(seeded, 100, 1000), {{"date", QJsonArray{1000.0}}})
            .value("_id")
            .toString();
    const QString newer =
        fixture.write("ledger", ledgerWrite(seeded, 200, 3000), {{"date", QJsonArray{3000.0}}})
            .value("_id")
            .toString();
    QTRY_COMPARE(recordIds(payments), (QStringList{newer, older}));

    // The editor replaces the newer payment: the old record leaves, the new one takes its place at
    // the top.
    page.tab()->editEntry(0);
    // Editing opens the payment editor, whose target can neither be changed nor swapped.
    auto *form = fixture.topForm<LedgerEdit>();
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(fixture.openWindows().constLast()->title(), QStringLiteral("Ödeme Düzenle"));
    QVERIFY(!form->state().flags().targetEnabled);
    QVERIFY(!form->state().flags().swappable);
    form->amountField()->edit()->clear();
    QTest::keyClicks(form->amountField()->edit(), "250");
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    // The edited record's id leaves the list; the replacement with value 250 takes the top row and
    // the older payment stays last.
    QTRY_VERIFY(!recordIds(payments).contains(newer));
    QTRY_COMPARE(payments.size(), 2);
    QTRY_COMPARE(recordIds(payments).last(), older);
    QCOMPARE(payments.at(0)->value.toDouble(), 250.0);
    // The replacement appears once.
    QCOMPARE(recordIds(payments).count(recordIds(payments).first()), 1);
}

// Checks that a payment is archived only after the delete is confirmed, and that a refused archive
// changes nothing.
void TestContractors::deleteOnlyWhenConfirmed()
{
    ProjectsFixture fixture(true);
    PaymentsPage page(fixture);
    const SeededLink &seeded = page.seeded;
    auto &payments = page.page->state().payments();
    const QString first =
        fixture.write("ledger", ledgerWrite(seeded, 100, 1000), {{"date", QJsonArray{1000.0}}})
            .value("_id")
            .toString();
    const QString second =
        fixture.write("ledger", ledgerWrite(seeded, 200, 3000), {{"date", QJsonArray{3000.0}}})
            .value("_id")
            .toString();
    // Newest first.
    QTRY_COMPARE(recordIds(payments), (QStringList{second, first}));
    // Newest first puts the older payment, "first", on row 1.
    const int firstRow = 1;

    // Cleared so that only requests from here on are checked.
    fixture.recorder().clear();
    page.tab()->archiveEntry(firstRow);
    DeleteConfirmDialog *dialog = openDeleteDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Ödeme Sil"));
    QVERIFY(dialog->findChild<ProjectPaymentListItem *>());
    // Cancel sends no archive request; the 100 ms wait gives one time to show up.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(!fixture.recorder().actions().contains("ledger.archive"));

    page.tab()->archiveEntry(firstRow);
    dialog = openDeleteDialog();
    // Confirming archives only the chosen payment and then asks for three balance updates: the
    // link's before the contractor's, and the project's.
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(balanceQueries(fixture.recorder()).size(), 3);
    QStringList archives;
    for (const RecordedRequest &request : fixture.recorder().requests()) {
        if (request.action == QLatin1String("ledger.archive"))
            archives.append(request.data.value("ids").toVariant().toStringList());
    }
    QCOMPARE(archives, QStringList{first});
    const QStringList queries = balanceQueries(fixture.recorder());
    QVERIFY(queries.indexOf("project_contractors_update_balance") <
            queries.indexOf("contractor_update_balance"));
    QVERIFY(queries.contains("project_balance_update"));
    // Only the newer payment is left.
    QTRY_COMPARE(recordIds(payments), QStringList{second});

    // A refused archive changes nothing and asks for no balance.
    fixture.cutOffService();
    // With the service cut off, a confirmed archive is refused; after 300 ms no balance was asked
    // for and the list is unchanged.
    fixture.recorder().clear();
    page.tab()->archiveEntry(0);
    QTest::mouseClick(openDeleteDialog()->deleteButton(), Qt::LeftButton);
    QTest::qWait(300);
    QVERIFY(balanceQueries(fixture.recorder()).isEmpty());
    QCOMPARE(recordIds(payments), QStringList{second});
}

// The payments tab lists newest first (by date, then creation) after the first load, after every
// push and after the reload of a reconnection, and at no moment in between in another order.
void TestContractors::paymentsNewestFirstAlways()
{
    ProjectsFixture fixture;
    const SeededLink seeded = seedLink(fixture);
    // Stored in an order of their own; "d" shares its date with "c" and was made after it.
    fixture.seed(createdPayment(seeded, "ledger/a", 3000, 10));
    // Seeded as a, b, c, d with dates 3000, 1000, 2000, 2000 and creation stamps 10 to 40; newest
    // first by date, then by creation, gives a, d, c, b.
    fixture.seed(createdPayment(seeded, "ledger/b", 1000, 20));
    fixture.seed(createdPayment(seeded, "ledger/c", 2000, 30));
    fixture.seed(createdPayment(seeded, "ledger/d", 2000, 40));
    DesktopProjectContractorAccount page(seeded.project, seeded.link, seeded.contractor, fixture.host());
    RecordList<LedgerModel> &payments = page.state().payments();
    QStringList outOfOrder;
    QObject watch;
    // Runs on every list change and records the ids whenever ledgerBefore holds for a row and the
    // row after it, so any moment out of order is caught.
    payments.listen(&watch, [&] {
        const QList<std::shared_ptr<LedgerModel>> &list = payments.value();
        for (qsizetype row = 1; row < list.size(); ++row) {
            if (ledgerBefore(*list.at(row - 1), *list.at(row)))
                outOfOrder.append(recordIds(payments).join(u' '));
        }
    });
    QTRY_VERIFY(!page.state().loading().value());
    // The order after the first load.
    QCOMPARE(recordIds(payments), (QStringList{"ledger/a", "ledger/d", "ledger/c", "ledger/b"}));

    // A new payment takes its place at once.
    const QString pushed =
        fixture.write("ledger", ledgerWrite(seeded, 150, 1500), {{"date", QJsonArray{1500.0}}})
            .value("_id")
            .toString();
    // The pushed payment dated 1500 goes in between c (2000) and b (1000).
    QTRY_COMPARE(payments.size(), 5);
    QCOMPARE(recordIds(payments), (QStringList{"ledger/a", "ledger/d", "ledger/c", pushed, "ledger/b"}));

    // A known payment pushed with another date moves to its new place; one that keeps its place
    // stays where it is.
    auto moved = std::make_shared<LedgerModel>(*payments.at(0));
    // Row 0 ("ledger/a") is announced with date 500 and moves below b (1000) to the end.
    moved->date = QJsonValue(500.0);
    ledgerChanges().announce({moved});
    QCOMPARE(recordIds(payments), (QStringList{"ledger/d", "ledger/c", pushed, "ledger/b", "ledger/a"}));
    // Row 1 ("ledger/c") changes only its description, keeps its place and is replaced in it by
    // the announced object.
    auto kept = std::make_shared<LedgerModel>(*payments.at(1));
    kept->description = QStringLiteral("düzeltildi");
    ledgerChanges().announce({kept});
    QCOMPARE(payments.lastChange().kind, ListChange::Replaced);
    QCOMPARE(payments.at(1), kept);

    // After a reconnection the reload brings the stored payments, newest first too.
    fixture.dropPushChannel();
    // Stored while the channel is down; the reload brings the stored records, so "ledger/a" is
    // back at the top with its stored date 3000 and "ledger/e" (2500) follows it.
    fixture.seed(createdPayment(seeded, "ledger/e", 2500, 50));
    QTRY_COMPARE(payments.size(), 6);
    QTRY_VERIFY(!page.state().loading().value());
    QCOMPARE(recordIds(payments),
             (QStringList{"ledger/a", "ledger/e", "ledger/d", "ledger/c", pushed, "ledger/b"}));
    // No list change ever broke the order; on failure the message lists each order that did.
    QVERIFY2(outOfOrder.isEmpty(), qPrintable(outOfOrder.join(QStringLiteral(" | "))));
}
