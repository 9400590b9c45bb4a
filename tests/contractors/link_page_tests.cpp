/*
 * Qt Test cases for the project-contractor link page (DesktopProjectContractorAccount), which
 * loads the link's payments (ledger records sent to the link) and work items (task records) and
 * then follows pushes. The tests hold, delay or refuse the service's collection.filter requests
 * through the fixture's proxy and a collection policy, and check the page's loading flag, the
 * queue that holds pushes during a load, reloads after a reconnection or a service restart, and
 * what each tab shows. linkRecord builds a project_contractors record that carries a seeded link's
 * ids with a new description.
 */
#include "test_contractors.h"

#include "contractors_helpers.h"
#include "wait_helpers.h"

#include "contractors/contractor_payments_widget.h"
#include "contractors/contractor_profile_widget.h"
#include "contractors/desktop_project_contractor_account.h"
#include "contractors/desktop_project_contractor_account_state.h"
#include "project_widgets/payments_list_model.h"
#include "project_widgets/project_payment_list_item.h"
#include "project_widgets/record_list_frame.h"
#include "project_widgets/tasks_widget.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/load_push_queue.h"
#include "server/push_channel.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/no_data.h"
#include "shell/forms/profile_item.h"
#include "shell/navigator/navigator_menu.h"
#include "utils/application_settings.h"

#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

using Item = ContractorProfileWidget::Item;
// Built from the seeded link's ids, so writing it changes that link rather than adding one, as the
// push tests below show.
QJsonObject linkRecord(const SeededLink &seeded, const QString &description, bool archived = false)
{
    return {{"_id", seeded.linkId()},
            {"project_id", seeded.projectId()},
            {"contractor_id", seeded.contractorId()},
            {"description", description},
            {"archived", archived}};
}

} // namespace

// Checks that the page sends both of its loads at once, with the expected queries, and shows
// nothing until both are answered.
void TestContractors::loadsGoOutTogether()
{
    ProjectsFixture fixture(true);
    const SeededLink seeded = seedLink(fixture);
    // Dates seeded out of order; each id comes from its date, e.g. 3000.0 gives "ledger/p3000".
    for (const double date : {1000.0, 3000.0, 2000.0})
        fixture.seed(payment(QStringLiteral("ledger/p%1").arg(date), seeded.linkId(), date));
    // An archived payment that the load's query must leave out.
    QJsonObject archived = payment("ledger/gone", seeded.linkId(), 4000);
    archived.insert("archived", true);
    fixture.seed(archived);
    // Held requests stay unanswered until released, so the page stays in its loading state.
    fixture.proxy().holdAction("collection.filter");

    DesktopProjectContractorAccount page(seeded.project, seeded.link, seeded.contractor, fixture.host());
    // Two held requests: the payments and work-item loads both went out before either was
    // answered.
    QTRY_COMPARE(fixture.proxy().heldCount(), 2);
    QVERIFY(page.state().loading().value());
    // No tab content is built while loading.
    QVERIFY(!page.tabContent());
    // Keyed by collection, so the order in which the requests were held does not matter.
    QMap<QString, QJsonObject> sent;
    for (int i = 0; i < 2; ++i)
        sent.insert(fixture.proxy().heldRequest(i).data.value("collection").toString(),
                    fixture.proxy().heldRequest(i).data);
    // Payments are found by their "_to" end and work items by their link field; both skip archived
    // records and bind the link's id as @id.
    QCOMPARE(sent.value("ledger").value("query").toString(),
             QStringLiteral("(r._to == @id) AND (r.archived != true)"));
    QCOMPARE(sent.value("task").value("query").toString(),
             QStringLiteral("(r.project_contractor_id == @id) AND (r.archived != true)"));
    for (const QJsonObject &data : sent)
        QCOMPARE(data.value("vars").toObject(), (QJsonObject{{"id", seeded.linkId()}}));
    // The loading flag drops only after both released requests are answered.
    fixture.proxy().releaseAll();
    QTRY_VERIFY(!page.state().loading().value());

    // The payments of the service's reply newest first, the archived one left out.
    const TestClient::Reply reply = fixture.run("collection.filter", sent.value("ledger"));
    // The same ledger request run directly against the service, to compare its reply with what the
    // page lists.
    QStringList replied;
    for (const QJsonValue &record : reply.object().value("result").toArray())
        replied.append(record.toObject().value("_id").toString());
    QCOMPARE(replied.size(), 3);
    const QStringList newestFirst{"ledger/p3000", "ledger/p2000", "ledger/p1000"};
    QCOMPARE(recordIds(page.state().payments()), newestFirst);
    // The reply is sorted only for the comparison; the page's order is newest first whatever order
    // the service sends.
    replied.sort();
    QCOMPARE(replied, (QStringList{"ledger/p1000", "ledger/p2000", "ledger/p3000"}));

    // The page opens on the link's work items; without any, the placeholder shows.
    auto *tasks = qobject_cast<TasksWidget *>(page.tabContent());
    // The page opens on the work items tab in contractor mode; with no work items the no-data
    // placeholder is shown.
    QVERIFY(tasks);
    QVERIFY(tasks->isContractorMode());
    QVERIFY(tasks->noData()->isVisibleTo(tasks));
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Yapılacaklar"));
    QVERIFY(page.profile()->isLinkMode());
    // Switching the tab replaces the tab content with the payments widget and changes the title.
    page.state().currentTab().set("payments");
    auto *payments = qobject_cast<ContractorPaymentsWidget *>(page.tabContent());
    QVERIFY(payments);
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Ödemeler"));
    QVERIFY(payments->listView()->isVisibleTo(payments));
    // Emptying the payments list brings up the placeholder in place of the list.
    page.state().payments().replaceAll({});
    QVERIFY(payments->noData()->isVisibleTo(payments));
}

// Checks that a push arriving during a load is held and applied after it, so the payment shows
// once.
void TestContractors::pushDuringLoadWaitsForIt()
{
    ProjectsFixture fixture(true);
    const SeededLink seeded = seedLink(fixture);
    // Both loads are held so that the push arrives while the page is still loading.
    fixture.proxy().holdAction("collection.filter");
    DesktopProjectContractorAccount page(seeded.project, seeded.link, seeded.contractor, fixture.host());
    QTRY_COMPARE(fixture.proxy().heldCount(), 2);
    // A payment to the link, written while both loads are held.
    const QString id = fixture
                           .write("ledger",
                                  {{"_from", "accounts/main"},
                                   {"_to", seeded.linkId()},
                                   {"value", 50.0},
                                   {"currency", "TRY"},
                                   {"tags", QJsonArray{"payment"}}},
                                  {{"date", QJsonArray{1765000000000.0}}})
                           .value("_id")
                           .toString();
    // The push waits in the page's queue instead of going into the list during the load.
    QTRY_COMPARE(page.state().queue().heldCount(), 1);
    QVERIFY(page.state().payments().isEmpty());
    // After the loads are answered, the queued push is applied: the payment appears exactly once.
    fixture.proxy().releaseAll();
    QTRY_VERIFY(!page.state().loading().value());
    QCOMPARE(recordIds(page.state().payments()), QStringList{id});
}

// Checks that pushes for another link, its contractor and its records leave this page as it was,
// while a change to this page's own project shows.
void TestContractors::pushesOfOthersChangeNothing()
{
    ProjectsFixture fixture;
    const SeededLink seeded = seedLink(fixture);
    // A second link with its own contractor, so that its pushes are for records this page does not
    // show.
    const SeededLink other = seedLink(fixture, "başka usta");
    DesktopProjectContractorAccount page(seeded.project, seeded.link, seeded.contractor, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());
    const auto link = page.state().link().value();
    const auto contractor = page.state().contractor().value();

    // A payment, a work item, a contractor rename and a link change for the other link; none of
    // them may reach this page.
    fixture.write("ledger",
                  {{"_from", "accounts/main"}, {"_to", other.linkId()}, {"value", 5.0}, {"currency", "TRY"}},
                  {{"date", QJsonArray{1765000000000.0}}});
    fixture.write("task", {{"project_id", other.projectId()},
                           {"type", "contractor"},
                           {"project_contractor_id", other.linkId()},
                           {"name", "sıva"}});
    fixture.write("contractors", {{"_id", other.contractorId()}, {"name", "yeni ad"}});
    // The other link's record with a new description.
    fixture.write("project_contractors", linkRecord(other, "başka"));
    // A pushed change of the page's own project shows (below).
    fixture.write("projects", {{"_id", seeded.projectId()}, {"name", "yeni proje adı"}, {"owner", "x"}});
    // The last push, for this link: once it is in, the others have been handled before it.
    const QString task = fixture
                             .write("task", {{"project_id", seeded.projectId()},
                                             {"type", "contractor"},
                                             {"project_contractor_id", seeded.linkId()},
                                             {"name", "beton"}})
                             .value("_id")
                             .toString();
    // Pushes are handled in order, so once this link's work item is listed the earlier pushes have
    // all been handled.
    QTRY_COMPARE(recordIds(page.state().tasks()), QStringList{task});
    // Waits past the page's refresh interval plus 100 ms, so that a delayed refresh would already
    // have run.
    QTest::qWait(DesktopProjectContractorAccountState::kRefreshMs + 100);
    QVERIFY(page.state().payments().isEmpty());
    // Link and contractor are the same values captured after the load.
    QCOMPARE(page.state().link().value(), link);
    QCOMPARE(page.state().contractor().value(), contractor);
    QCOMPARE(page.state().project()->name, std::optional<QString>("yeni proje adı"));
    // The profile shows the pushed project name with each word capitalised.
    QTRY_COMPARE(page.profile()->row(Item::Project)->valueText(), QStringLiteral("Yeni Proje Adı"));
    // The seeded contractor's name, unchanged by the other contractor's rename.
    QCOMPARE(page.profile()->nameLabel()->text(), QStringLiteral("Demir Usta"));
}

// Checks that pushed changes to the page's own link and contractor show in its profile.
void TestContractors::linkAndContractorPushes()
{
    ProjectsFixture fixture;
    const SeededLink seeded = seedLink(fixture);
    DesktopProjectContractorAccount page(seeded.project, seeded.link, seeded.contractor, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());

    // The link archived elsewhere: the page stays and shows the pushed values.
    fixture.write("project_contractors", linkRecord(seeded, "iptal edildi", true));
    // The page stays open on an archived link and takes the pushed record.
    QTRY_VERIFY(page.state().link().value()->archived.value_or(false));
    // The pushed description is shown with each word capitalised.
    QTRY_COMPARE(page.profile()->row(Item::LinkDescription)->valueText(), QStringLiteral("İptal Edildi"));

    // The contractor rename reaches both the profile's name label and its contractor row.
    fixture.write("contractors", {{"_id", seeded.contractorId()}, {"name", "demir ustası"}});
    QTRY_COMPARE(page.profile()->nameLabel()->text(), QStringLiteral("Demir Ustası"));
    QCOMPARE(page.profile()->row(Item::Contractor)->valueText(), QStringLiteral("Demir Ustası"));
}

// Checks that records stored while the push channel was down appear after the reload that follows
// the reconnection.
void TestContractors::reloadAfterReconnection()
{
    ProjectsFixture fixture;
    const SeededLink seeded = seedLink(fixture);
    DesktopProjectContractorAccount page(seeded.project, seeded.link, seeded.contractor, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());

    fixture.dropPushChannel();
    // Stored while the channel is down, so never pushed.
    fixture.seed(payment("ledger/late", seeded.linkId(), 5000));
    // The link record also carries the seeded link's key so that seeding it overwrites the link.
    QJsonObject link = linkRecord(seeded, "geç gelen");
    link.insert("_key", seeded.link->key.value_or(QString()));
    fixture.seed(link);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    // The seeded link had no payments, so after the reload only the late one is listed.
    QTRY_COMPARE(recordIds(page.state().payments()), QStringList{"ledger/late"});
    QTRY_COMPARE(page.profile()->row(Item::LinkDescription)->valueText(), QStringLiteral("Geç Gelen"));
}

// A load that fails leaves its tab saying that the records are awaited from the service, never
// "Veri Yok", while the other tab shows what its own load brought. The reload after a reconnection
// fills the tab in; a later reload keeps the records in place of the note while it runs.
void TestContractors::failedLoadAwaits()
{
    ProjectsFixture fixture(true);
    const SeededLink seeded = seedLink(fixture);
    fixture.seed(payment("ledger/p1", seeded.linkId(), 1000));
    fixture.seed({{"_id", "task/t1"},
                  {"_key", "t1"},
                  {"project_id", seeded.projectId()},
                  {"type", "contractor"},
                  {"project_contractor_id", seeded.linkId()},
                  {"name", "sıva"}});
    // Shared so that the policy lambda sees the change made later in the test.
    const auto refused = std::make_shared<bool>(true);
    CollectionPolicy policy;
    // While the flag is set, reading work items throws Forbidden, so that load fails; returning
    // nullopt adds no read condition.
    policy.readScope = [refused](RequestContext &) -> std::optional<Condition> {
        if (*refused)
            throw ServiceError(ErrorCode::Forbidden, QStringLiteral("refused"));
        return std::nullopt;
    };
    // The policy is set for "task" only, so the payments load still succeeds.
    fixture.service().service().actions().setPolicy("task", policy);
    DesktopProjectContractorAccount page(seeded.project, seeded.link, seeded.contractor, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());
    // What the tab shown offers: its rows, "Veri Yok" or the note; no tab while a tab chosen
    // during a reload waits for it.
    const auto face = [&page] {
        // Null tab content means no tab is built yet, which the test reports as the spinner.
        QWidget *tab = page.tabContent();
        if (!tab)
            return QStringLiteral("spinner");
        // The first direct RecordListFrame child of the tab; the checks assume each tab has one.
        const auto *frame = tab->findChild<RecordListFrame *>(QString(), Qt::FindDirectChildrenOnly);
        if (frame->awaitingNote()->isVisibleTo(tab))
            return QStringLiteral("awaiting");
        return frame->noData()->isVisibleTo(tab) ? QStringLiteral("Veri Yok")
                                                 : QString::number(frame->list()->model()->rowCount());
    };
    // The work items tab, shown first, has a failed load and shows the awaiting note rather than
    // "Veri Yok".
    QCOMPARE(face(), QStringLiteral("awaiting"));
    page.state().currentTab().set("payments");
    // The payments tab shows the one payment its own load brought.
    QCOMPARE(face(), QStringLiteral("1"));

    *refused = false;
    // With reads allowed again, dropping the channel makes the page reload after it reconnects.
    fixture.dropPushChannel();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    // Back on the work items tab, which the reload fills with its one item.
    page.state().currentTab().set("tasks");
    QTRY_COMPARE(face(), QStringLiteral("1"));

    // Slow replies, so that the page's reload is caught while it runs.
    fixture.proxy().delayAction("collection.filter", std::chrono::milliseconds(1500));
    // With replies delayed by 1.5 s, this drop's reload stays running long enough to be seen.
    fixture.dropPushChannel();
    QTRY_VERIFY_WITH_TIMEOUT(page.state().loading().value(), 10000);
    // While the reload runs, the tab keeps its row instead of the note or the spinner.
    QCOMPARE(face(), QStringLiteral("1"));
    // Replies without delay again, so the reload can finish.
    fixture.proxy().delayAction("collection.filter", std::chrono::milliseconds(0));
    QTRY_VERIFY_WITH_TIMEOUT(!page.state().loading().value(), 10000);
    QCOMPARE(face(), QStringLiteral("1"));
}

// Runs the restart test twice: once with the delete confirmation open and once with a row's menu
// open.
void TestContractors::restartKeepsTheTab_data()
{
    QTest::addColumn<bool>("rowMenu");
    QTest::newRow("delete confirmation") << false;
    QTest::newRow("row menu") << true;
}

// The service restarts while the payments tab, scrolled down with a current row, shows a delete
// confirmation or a row's menu: the tab stays (the same tab, rows in sight, current row, dialog or
// menu on its payment) and shows what was written meanwhile without a push: a payment it was not
// told of, and one above the rows in sight deleted, which moves them up a row in the list.
void TestContractors::restartKeepsTheTab()
{
    QFETCH(bool, rowMenu);
    const QuickReconnection quick;
    ProjectsFixture fixture;
    const SeededLink seeded = seedLink(fixture);
    // Twelve payments "ledger/p1" to "ledger/p12" dated 1000 to 12000; newest first puts p12 on
    // row 0 and p3 on row 9.
    for (int i = 1; i <= 12; ++i)
        fixture.seed(payment(QStringLiteral("ledger/p%1").arg(i), seeded.linkId(), 1000.0 * i));
    DesktopProjectContractorAccount page(seeded.project, seeded.link, seeded.contractor, fixture.host());
    page.setGeometry(0, 0, 1100, 480);
    page.show();
    QTRY_VERIFY(!page.state().loading().value());
    page.state().currentTab().set(QStringLiteral("payments"));
    QPointer<QWidget> tab = page.tabContent();
    auto *payments = qobject_cast<ContractorPaymentsWidget *>(tab);
    QVERIFY(payments);
    QListView *list = payments->listView();
    // Waits until the list is taller than one row and has something to scroll.
    QTRY_VERIFY(list->viewport()->height() > ProjectPaymentListItem::kHeight);
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    // Row 9 is "ledger/p3" (12 - 9 = 3), as checked below.
    list->setCurrentIndex(list->model()->index(9, 0));
    // Scrolled to the end, the top visible row lies below row 1 and is partly hidden above the
    // viewport.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const auto idAt = [list](const QModelIndex &index) {
        return index.data(PaymentsListModel::IdRole).toString();
    };
    // The top visible row's payment and pixel offset, kept for comparison after the restart.
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    const QString topId = idAt(top);
    const int topY = list->visualRect(top).top();
    QVERIFY(top.row() > 1 && topY < 0);
    QCOMPARE(idAt(list->currentIndex()), QStringLiteral("ledger/p3"));
    QPointer<DeleteConfirmDialog> dialog;
    QPointer<QMenu> menu;
    if (rowMenu) {
        menu = payments->showContextMenu(list->currentIndex().row(), list->mapToGlobal(QPoint(40, 40)));
        QVERIFY(menu);
    } else {
        // Opens the delete confirmation for row 0's payment.
        payments->archiveEntry(0);
        dialog = openDeleteDialog();
        QVERIFY(dialog);
    }

    // The spy is set up before the restart, so the one reload after it is counted.
    QSignalSpy reloaded(&socketChannel(), &PushChannel::listsReloaded);
    // Stored without a push: only the reload after the restart brings them.
    fixture.seed(payment("ledger/late", seeded.linkId(), 500));
    // The payment on row 1 is archived, which is above the rows in sight, so after the reload
    // those rows move up one; with "ledger/late" added the count stays at 12 (12 + 1 - 1).
    QJsonObject deleted = payment("ledger/p11", seeded.linkId(), 11000);
    deleted.insert("archived", true);
    fixture.seed(deleted);
    // The restart drops the channel, and the reconnection triggers the reload.
    fixture.service().restart();
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, 15000);
    // The QPointer is still set, so the tab widget was kept rather than rebuilt.
    QTRY_VERIFY(tab && !page.state().loading().value());
    QTRY_COMPARE(page.state().payments().size(), 12);
    QCOMPARE(page.tabContent(), tab.data());
    QVERIFY(tab->isVisible());
    QVERIFY(page.menuEntry("payments")->isSelected());
    const QModelIndex topAfter = list->indexAt(QPoint(1, 1));
    // The same payment is at the top at the same pixel offset, although its row index went down by
    // one.
    QCOMPARE(idAt(topAfter), topId);
    QCOMPARE(list->visualRect(topAfter).top(), topY);
    // The current row still points at "ledger/p3".
    QCOMPARE(idAt(list->currentIndex()), QStringLiteral("ledger/p3"));
    if (!rowMenu) {
        QVERIFY(dialog && dialog->isVisible());
        dialog->close();
        return;
    }
    // The menu stays on its payment, marked where it stands now, and deletes that one.
    QVERIFY(menu && menu->isVisible());
    // The menu's row now points at p3's new row.
    QCOMPARE(idAt(list->model()->index(payments->menuRow().value(), 0)), QStringLiteral("ledger/p3"));
    // Screenshots in light and dark mode; the user's mode is set back afterwards.
    const bool wasDark = settings().isDarkMode();
    for (const bool dark : {false, true}) {
        settings().setIsDarkMode(dark);
        QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
        QVERIFY(page.grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/link_page_after_restart_%1.png")
                                     .arg(dark ? "dark" : "light")));
    }
    settings().setIsDarkMode(wasDark);
    // The menu's last action opens the delete confirmation for p3; confirming removes it, leaving
    // 11.
    menu->actions().last()->trigger();
    menu->close();
    dialog = openDeleteDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    QTRY_VERIFY(!recordIds(page.state().payments()).contains("ledger/p3"));
    QCOMPARE(page.state().payments().size(), 11);
}

// Checks that two open pages of the same link both take one contractor push.
void TestContractors::twoPagesBothRefresh()
{
    ProjectsFixture fixture;
    const SeededLink seeded = seedLink(fixture);
    DesktopProjectContractorAccount first(seeded.project, seeded.link, seeded.contractor, fixture.host());
    DesktopProjectContractorAccount second(seeded.project, seeded.link, seeded.contractor, fixture.host());
    QTRY_VERIFY(!first.state().loading().value() && !second.state().loading().value());
    fixture.write("contractors", {{"_id", seeded.contractorId()}, {"name", "yeni usta"}});
    QTRY_COMPARE(first.profile()->nameLabel()->text(), QStringLiteral("Yeni Usta"));
    QTRY_COMPARE(second.profile()->nameLabel()->text(), QStringLiteral("Yeni Usta"));
}
