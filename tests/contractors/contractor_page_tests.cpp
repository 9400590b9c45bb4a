/*
 * Tests for a contractor's project page: its first load, how it follows pushes, the add-link
 * dialog and removing a link. A page is built for a seeded contractor with a
 * DesktopNavigatorController and the fixture's host. Its state exposes the loading flag, the
 * listed links, a queue that holds pushes during the load, and the row whose menu is open. A test
 * can hold an action at the fixture's proxy to act while that request is pending, then release it.
 * cutOffService makes requests fail, and where a test saves the service address first, it restores
 * it afterwards.
 */
#include "test_contractors.h"

#include "contractors_helpers.h"

#include "contractors/desktop_contractor_project.h"
#include "contractors/desktop_contractor_project_state.h"
#include "contractors/desktop_project_contractor_account.h"
#include "contractors/project_link_add_dialog.h"
#include "contractors/project_link_list_item.h"
#include "contractors/project_links_model.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/load_push_queue.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/progress_spinner.h"
#include "shell/forms/form_field.h"
#include "shell/navigator/desktop_navigator_controller.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Record ids of the links the page's state lists, in list order.
QStringList linkRowIds(DesktopContractorProject &page)
{
    QStringList ids;
    for (const auto &link : page.state().links().value())
        ids.append(recordId(*link));
    return ids;
}

// Item texts of the dialog's project box in order, that is, the projects the dialog offers.
QStringList choices(ProjectLinkAddDialog *dialog)
{
    QStringList names;
    for (int i = 0; i < dialog->projectBox()->count(); ++i)
        names.append(dialog->projectBox()->itemText(i));
    return names;
}

// Counts recorded "record.new" requests aimed at "project_contractors"; each matching request adds
// the bool's 1.
int sentLinks(ProjectsFixture &fixture)
{
    int count = 0;
    for (const RecordedRequest &request : fixture.recorder().requests())
        count += request.action == QLatin1String("record.new") &&
                 request.data.value("collection").toString() == QLatin1String("project_contractors");
    return count;
}

// Walks the recorder from newest to oldest and returns the record of the latest "record.new" in
// any collection, or an empty object when there is none.
QJsonObject lastSentLink(ProjectsFixture &fixture)
{
    const auto &requests = fixture.recorder().requests();
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->action == QLatin1String("record.new"))
            return it->data.value("record").toObject();
    }
    return {};
}

// Stores a link through the fixture with a fixed description and returns its "_id". By default the
// link is live, not archived.
QString writeLink(ProjectsFixture &fixture, const QString &projectId, const QString &contractorId,
                  bool archived = false)
{
    return fixture
        .write("project_contractors", {{"project_id", projectId},
                                       {"contractor_id", contractorId},
                                       {"description", "ek iş"},
                                       {"archived", archived}})
        .value("_id")
        .toString();
}

} // namespace

void TestContractors::contractorPageFollowsPushes()
{
    ProjectsFixture fixture;
    const SeededLink seeded = seedLink(fixture);
    const SeededLink other = seedLink(fixture, "başka usta");
    DesktopNavigatorController navigator;
    DesktopContractorProject page(seeded.contractor, &navigator, fixture.host());
    // The tester checks the model's structure and signals on every change and reports any break as
    // a test failure.
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The first load may still be running or may not have shown the spinner yet, so either sign of
    // loading is accepted.
    QVERIFY(page.spinner()->isVisibleTo(&page) || page.state().loading().value());
    QTRY_VERIFY(!page.state().loading().value());
    // The other contractor's link is not listed, only the seeded one.
    QCOMPARE(linkRowIds(page), QStringList{seeded.linkId()});
    QVERIFY(page.listView()->isVisibleTo(&page));

    // Another contractor's link and an archived link the page does not hold change nothing; the last
    // write, a new live link, shows that both were handled before it.
    writeLink(fixture, seeded.projectId(), other.contractorId());
    writeLink(fixture, other.projectId(), seeded.contractorId(), true);
    const QString added = writeLink(fixture, other.projectId(), seeded.contractorId());
    // A new link joins the end of the list.
    QTRY_COMPARE(linkRowIds(page), (QStringList{seeded.linkId(), added}));

    // A listed link pushed archived goes; with every link gone the placeholder shows.
    QJsonObject gone = fixture.storedRecord(seeded.linkId());
    gone.insert("archived", true);
    // Writing the stored record back with archived set is how a removal reaches the page, by push.
    fixture.write("project_contractors", gone);
    QTRY_COMPARE(linkRowIds(page), QStringList{added});
    QJsonObject second = fixture.storedRecord(added);
    second.insert("archived", true);
    fixture.write("project_contractors", second);
    QTRY_VERIFY(page.noData()->isVisibleTo(&page));

    // A link opens its page on the same navigator under the project's name.
    const QString again = writeLink(fixture, seeded.projectId(), seeded.contractorId());
    QTRY_COMPARE(linkRowIds(page), QStringList{again});
    page.openLink(0);
    // openLink adds one page to the navigator. Its title is the project name capitalised: "köprü
    // onarımı" becomes "Köprü Onarımı".
    QCOMPARE(navigator.pages().size(), 1);
    QCOMPARE(navigator.pages().value().first().title, QStringLiteral("Köprü Onarımı"));
    QVERIFY(qobject_cast<DesktopProjectContractorAccount *>(navigator.pages().value().first().page.data()));

    // A link stored while the channel is down shows after the reconnection's reload.
    fixture.dropPushChannel();
    // No push reaches the page while the channel is down, so this link can appear only through the
    // reload done on reconnecting.
    fixture.seed({{"_id", "project_contractors/late"},
                  {"_key", "late"},
                  {"project_id", seeded.projectId()},
                  {"contractor_id", seeded.contractorId()},
                  {"description", "geç"}});
    // Waiting for reconnecting first makes sure the drop was seen before connected is accepted.
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QTRY_VERIFY(linkRowIds(page).contains("project_contractors/late"));
}

void TestContractors::contractorPageLoads()
{
    ProjectsFixture fixture(true);
    const SeededLink seeded = seedLink(fixture);
    // Holding "collection.filter" keeps the page's first load pending, so its request can be read
    // and a push can arrive during it.
    fixture.proxy().holdAction("collection.filter");
    DesktopNavigatorController navigator;
    auto page = std::make_unique<DesktopContractorProject>(seeded.contractor, &navigator, fixture.host());
    QTRY_COMPARE(fixture.proxy().heldCount(), 1);
    const QJsonObject sent = fixture.proxy().heldRequest(0).data;
    QCOMPARE(sent.value("collection").toString(), QStringLiteral("project_contractors"));
    // The load asks only for this contractor's links that are not archived, passing the id as a
    // bound variable.
    QCOMPARE(sent.value("query").toString(),
             QStringLiteral("(r.contractor_id == @id) AND (r.archived != true)"));
    QCOMPARE(sent.value("vars").toObject(), (QJsonObject{{"id", seeded.contractorId()}}));

    // A link pushed during the load waits for it and is listed once after it.
    const auto project = fixture.addProject("okul");
    const QString pushed = writeLink(fixture, *project->id, seeded.contractorId());
    // The push sits in the page's queue instead of being applied, and the list stays empty until
    // the load ends.
    QTRY_COMPARE(page->state().queue().heldCount(), 1);
    QVERIFY(page->state().links().isEmpty());
    fixture.proxy().releaseAll();
    QTRY_VERIFY(!page->state().loading().value());
    // After the release, the loaded link comes first and the queued push follows once, with no
    // duplicate.
    QCOMPARE(linkRowIds(*page), (QStringList{seeded.linkId(), pushed}));
}

void TestContractors::addLinkDialog()
{
    ProjectsFixture fixture(true);
    const SeededLink seeded = seedLink(fixture);
    // This project is archived, yet the dialog below still offers it as "Pasif Proje".
    fixture.write("projects", {{"name", "pasif proje"}, {"owner", "x"}, {"archived", true}});
    const auto third = fixture.addProject("okul binası");
    QTRY_COMPARE(projectList().size(), 3);
    DesktopNavigatorController navigator;
    DesktopContractorProject page(seeded.contractor, &navigator, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());

    page.header()->addButton()->click();
    auto *dialog = qobject_cast<ProjectLinkAddDialog *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    // The seeded project is missing because the contractor is already linked to it. The other two
    // are sorted by name: "Okul Binası" comes first although "Pasif Proje" was stored first.
    QCOMPARE(choices(dialog), (QStringList{"Okul Binası", "Pasif Proje"}));
    // Nothing is preselected, so submitting at once raises both required-field errors.
    QCOMPARE(dialog->projectBox()->currentIndex(), -1);
    dialog->addButton()->click();
    QCOMPARE(dialog->projectField()->errorText(), QStringLiteral("Proje seçmek zorunludur"));
    QCOMPARE(dialog->descriptionField()->errorText(), QStringLiteral("Açıklama zorunludur"));
    QCOMPARE(sentLinks(fixture), 0);

    // Enter submits; a second submit while the first runs sends nothing.
    fixture.proxy().holdAction("record.new");
    // Index 0 is "Okul Binası", the third project.
    dialog->projectBox()->setCurrentIndex(0);
    typeText(dialog->descriptionEdit(), " çatı işi ");
    QTest::keyClick(dialog->descriptionEdit(), Qt::Key_Return);
    QTRY_COMPARE(fixture.proxy().heldCount(), 1);
    // The add button is disabled while the held request is pending.
    QVERIFY(!dialog->addButton()->isEnabled());
    dialog->addButton()->click();
    QTest::keyClick(dialog->descriptionEdit(), Qt::Key_Return);
    // The description is sent untrimmed, with its surrounding spaces.
    const QJsonObject record = fixture.proxy().heldRequest(0).data.value("record").toObject();
    QCOMPARE(record.value("project_id").toString(), *third->id);
    QCOMPARE(record.value("contractor_id").toString(), seeded.contractorId());
    QCOMPARE(record.value("description").toString(), QStringLiteral(" çatı işi "));
    QCOMPARE(record.value("archived"), QJsonValue(false));
    QVERIFY(!record.contains("_id"));
    for (const char *amounts : {"balance", "total_paid", "total_due"})
        QCOMPARE(record.value(QLatin1String(amounts)).toObject().value("USD").toDouble(-1), 0.0);
    // QPointer becomes null when the dialog is deleted, so this checks that a successful add
    // destroys the dialog and does not merely hide it.
    QPointer<ProjectLinkAddDialog> guard(dialog);
    fixture.proxy().releaseAll();
    QTRY_VERIFY(!guard);
    QCOMPARE(sentLinks(fixture), 1);
    // The new link reaches the page by push, so there are now two rows.
    QTRY_COMPARE(page.state().links().size(), 2);

    // A refused add keeps the dialog with what was entered.
    const ServiceAddress address = Server::serviceAddress();
    fixture.cutOffService();
    dialog = ProjectLinkAddDialog::show(page.state());
    // Only the archived project is left to offer, since "Okul Binası" is now linked.
    QCOMPARE(choices(dialog), QStringList{"Pasif Proje"});
    dialog->projectBox()->setCurrentIndex(0);
    typeText(dialog->descriptionEdit(), "boya");
    dialog->addButton()->click();
    // Sending is already true right after the click; when it fails the dialog stays with the
    // chosen project, the text and an enabled button.
    QVERIFY(dialog->isSending());
    QTRY_VERIFY(!dialog->isSending());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->descriptionEdit()->text(), QStringLiteral("boya"));
    QCOMPARE(dialog->projectBox()->currentIndex(), 0);
    QVERIFY(dialog->addButton()->isEnabled());
    dialog->cancelButton()->click();
    Server::setServiceAddress(address);
}

void TestContractors::removeLink()
{
    ProjectsFixture fixture(true);
    const SeededLink seeded = seedLink(fixture);
    DesktopNavigatorController navigator;
    DesktopContractorProject page(seeded.contractor, &navigator, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());
    // Opens row 0's context menu, triggers its first action and returns the delete dialog that
    // follows. The check uses qWarning instead of QVERIFY because QVERIFY returns nothing on
    // failure, which does not compile in a lambda that returns a pointer.
    const auto removeFromMenu = [&page] {
        QMenu *menu = page.showContextMenu(0, QPoint(10, 10));
        if (page.state().menuRow().value() != 0)
            qWarning("the row is not marked while its menu is open");
        menu->actions().constFirst()->trigger();
        menu->close();
        return openDeleteDialog();
    };

    DeleteConfirmDialog *dialog = removeFromMenu();
    QVERIFY(dialog);
    // Opening the delete dialog clears the marked row back to -1.
    QCOMPARE(page.state().menuRow().value(), -1);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Projeyi Sil"));
    dialog->cancelButton()->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Cancelling sends nothing.
    QCOMPARE(sentLinks(fixture), 0);

    // A refused removal leaves the link listed: the add dialog still does not offer its project.
    const ServiceAddress address = Server::serviceAddress();
    fixture.cutOffService();
    removeFromMenu()->deleteButton()->click();
    // A failed removal changes no state that could be polled, so a fixed wait gives it time to
    // settle.
    QTest::qWait(300);
    QCOMPARE(linkRowIds(page), QStringList{seeded.linkId()});
    // The shared link instance is still not archived.
    QVERIFY(!seeded.link->archived.value_or(false));
    ProjectLinkAddDialog *add = ProjectLinkAddDialog::show(page.state());
    // The project is still linked, so the add dialog leaves it out.
    QVERIFY(!choices(add).contains("Köprü Onarımı"));
    add->cancelButton()->click();
    Server::setServiceAddress(address);

    // A confirmed removal sends the whole link archived; the row goes with the push.
    fixture.recorder().clear();
    // Held frames keep the archive push from the page, so the row can be seen staying after the
    // service has stored the change.
    socketChannel().holdFrames(true);
    removeFromMenu()->deleteButton()->click();
    QTRY_COMPARE(sentLinks(fixture), 1);
    const QJsonObject sent = lastSentLink(fixture);
    QCOMPARE(sent.value("_id").toString(), seeded.linkId());
    QCOMPARE(sent.value("archived"), QJsonValue(true));
    // The whole record is sent, not just the flag: the description comes along unchanged.
    QCOMPARE(sent.value("description").toString(), QStringLiteral("kaba sıva"));
    QTRY_VERIFY(fixture.storedRecord(seeded.linkId()).value("archived").toBool());
    QCOMPARE(linkRowIds(page), QStringList{seeded.linkId()});
    socketChannel().holdFrames(false);
    socketChannel().releaseHeldFrames();
    // Once the held frames are released, the push arrives and the row goes.
    QTRY_VERIFY(page.state().links().isEmpty());
}
