/*
 * Tests the contractors tab of a project page end to end against the fixture's service.
 * ContractorsPage stores a project, two contractors and one link, and waits until the global lists
 * hold them. It then opens the project page on the contractors tab. Each test acts through the
 * tab's add dialog, context menu, delete dialog or link navigation. It then checks the tab's model
 * and the "record.new" requests the recorder saw for the project_contractors collection.
 */
#include "test_projects.h"

#include "projects_fixture.h"

#include "contractors/desktop_project_contractor_account.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/project_contractor_add_dialog.h"
#include "projects/project_contractor_list_item.h"
#include "projects/project_contractors_list_model.h"
#include "projects/project_contractors_widget.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/balance_update.h"
#include "server/record_id_index.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/no_data.h"
#include "shell/forms/form_field.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Searches the global project-contractor list linearly by id. It returns null while the link has
// not arrived, which keeps the page's wait loop polling.
std::shared_ptr<ProjectContractorsModel> listedLink(const QString &id)
{
    for (const auto &link : projectContractorsList().value())
        if (link->id == id)
            return link;
    return nullptr;
}

// Reads every entry of the contractor combo box in display order, so a test can compare what is
// offered as one list. An empty box gives an empty list.
QStringList offeredNames(const ProjectContractorAddDialog &dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.contractorBox()->count(); ++i)
        names.append(dialog.contractorBox()->itemText(i));
    return names;
}

// Keeps only "record.new" writes to project_contractors. Both adding a link and archiving one go
// out this way (the archive test reads its record from here), so the count is the number of link
// changes that reached the service.
QList<RecordedRequest> linkWrites(const RequestRecorder &recorder)
{
    QList<RecordedRequest> writes;
    for (const RecordedRequest &request : recorder.requests())
        if (request.action == "record.new" && request.data.value("collection") == "project_contractors")
            writes.append(request);
    return writes;
}

// A stored TRY project with two contractors, "demir usta" linked to it and the passive "beton
// ustası" not, and the project page on its contractors tab inside a navigator.
struct ContractorsPage
{
    // Order matters here. The records are written first, and the constructor waits until both
    // contractors and the link are in the global lists, because the add dialog picks its offers
    // from them. Only then is the page built and shown, and the tab is chosen after loading ends.
    // A failed wait only warns, so the test goes on and fails at its own checks.
    explicit ContractorsPage(ProjectsFixture &fixture, DesktopNavigatorController *navigator = nullptr)
    {
        project = fixture.addProject("köprü onarımı");
        linked = fixture.write("contractors", {{"name", "demir usta"}, {"default_currency", "TRY"}})
                     .value("_id")
                     .toString();
        passive = fixture.write("contractors", {{"name", "beton ustası"}, {"archived", true}})
                      .value("_id")
                      .toString();
        link = fixture
                   .write("project_contractors", {{"project_id", *project->id},
                                                  {"contractor_id", linked},
                                                  {"description", "kaba sıva"}})
                   .value("_id")
                   .toString();
        if (!waitUntil([this] {
                // Counts records matching either id. Reaching 2 means both contractors have
                // arrived, since the two writes gave distinct ids.
                int found = 0;
                for (const auto &contractor : contractorList().value())
                    found += int(contractor->id == linked || contractor->id == passive);
                return found == 2 && listedLink(link);
            }))
            qWarning("the contractors or the link did not reach their lists");
        // The navigator may be null; contractorTapOpensLinkPage relies on that to check that a tap
        // opens nothing.
        page = std::make_unique<DesktopProjectsAccount>(project, navigator, fixture.host());
        page->resize(1200, 700);
        page->show();
        if (!waitUntil([this] { return !page->state().loading().value(); }))
            qWarning("the project page did not load");
        page->state().selectedTab().set("contractors");
    }
    // qobject_cast gives null when the current tab content is not the contractors widget, so
    // callers verify the pointer before use.
    ProjectContractorsWidget *tab() const
    {
        return qobject_cast<ProjectContractorsWidget *>(page->tabContent());
    }

    std::shared_ptr<ProjectModel> project;
    QString linked;
    QString passive;
    QString link;
    std::unique_ptr<DesktopProjectsAccount> page;
};

} // namespace

// Only the one link shows as a row, because the passive contractor is stored but not linked.
// Stored lowercase text is shown title-cased: "demir usta" becomes "Demir Usta" and "kaba sıva"
// becomes "Kaba Sıva".
void TestProjects::contractorRowsAndAmounts()
{
    ProjectsFixture fixture;
    ContractorsPage page(fixture);
    ProjectContractorsWidget *tab = page.tab();
    QVERIFY(tab);
    // The tester watches the model for the whole test, so the rows changed by the later pushes are
    // checked for consistent model signals too.
    QAbstractItemModelTester tester(tab->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(tab->model()->rowCount(), 1);
    QCOMPARE(tab->model()->index(0).data().toString(), QStringLiteral("Demir Usta"));
    QCOMPARE(ProjectContractorListItem::description(*tab->model()->record(0)), QStringLiteral("Kaba Sıva"));

    // A work item of 5,000 and a payment of 1,200 booked to the link: the row follows the pushes.
    const QString p = *page.project->id;
    // The work item's amount of 5,000 is what the link owes. The ledger entry below moves 1,200
    // from accounts/main to the link, tagged as a payment.
    fixture.write("task", {{"project_id", p},
                           {"type", "contractor"},
                           {"contractor_id", page.linked},
                           {"project_contractor_id", page.link},
                           {"name", "kaba sıva"},
                           {"quantity", 1.0},
                           {"unit_price", 5000.0},
                           {"amount", 5000.0}});
    fixture.write("accounts", {{"_id", "accounts/main"}, {"name", "ana kasa"}});
    fixture.write("ledger",
                  {{"_from", "accounts/main"},
                   {"_to", page.link},
                   {"value", 1200.0},
                   {"currency", "TRY"},
                   {"project_link_id", p},
                   {"contractor_link_id", page.linked},
                   {"project_contractor_link_id", page.link},
                   {"tags", QJsonArray{"payment"}}},
                  {{"date", QJsonArray{1765000000000.0}}});
    // Recomputes the balances of the contractor, the link and the project, so the link's totals
    // change on the service and come back by push.
    updateBalances(page.linked, page.link, p);
    // Re-reads record(0) on each call, because QTRY_COMPARE polls until the pushed totals arrive.
    const auto texts = [tab] {
        const ProjectContractorsModel &link = *tab->model()->record(0);
        return QStringList{ProjectContractorListItem::amount(link.totalPaid, tab->currency()),
                           ProjectContractorListItem::amount(link.totalDue, tab->currency()),
                           ProjectContractorListItem::amount(link.balance, tab->currency())};
    };
    // Paid is 1,200, due is 5,000, and the balance is 5,000 − 1,200 = 3,800, formatted with the
    // lira sign and two decimals.
    QTRY_COMPARE(texts(), (QStringList{"₺1,200.00", "₺5,000.00", "₺3,800.00"}));
    // Amounts held only in another currency show as zeros in the project's.
    QCOMPARE(ProjectContractorListItem::amount(tab->model()->record(0)->totalPaid, "USD"),
             QStringLiteral("$0.00"));
    // A missing amount formats as zero in whatever currency is asked for.
    QCOMPARE(ProjectContractorListItem::amount(std::nullopt, "EUR"), QStringLiteral("€0.00"));

    // A link whose contractor is unknown shows an empty name.
    ProjectContractorsModel orphan;
    // This id matches no stored contractor. contractorOf still yields a record that can be
    // dereferenced, and its name reads as empty.
    orphan.contractorId = QStringLiteral("contractors/none");
    QCOMPARE(ProjectContractorListItem::name(*tab->model()->contractorOf(orphan)), QString());
}

void TestProjects::contractorAddDialog()
{
    ProjectsFixture fixture(true);
    ContractorsPage page(fixture);
    ProjectContractorsWidget *tab = page.tab();
    // Clears the recorder so the setup's own writes do not count among the link writes checked
    // below.
    fixture.recorder().clear();

    // The linked contractor is not offered; the passive one is.
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    // The add button opens the dialog modally. The QPointer turns null once the dialog is deleted,
    // which the later QTRY_VERIFY waits for.
    QPointer<ProjectContractorAddDialog> dialog =
        qobject_cast<ProjectContractorAddDialog *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Yüklenici Ekle"));
    QCOMPARE(offeredNames(*dialog), QStringList{"Beton Ustası"});
    // No contractor is preselected; the box shows its placeholder until one is chosen.
    QCOMPARE(dialog->contractorBox()->currentIndex(), -1);
    QCOMPARE(dialog->contractorBox()->placeholderText(), QStringLiteral("Yüklenici Seçin"));

    // Nothing chosen, nothing typed: both checks show and nothing is sent.
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QCOMPARE(dialog->contractorField()->errorText(), QStringLiteral("Yüklenici seçmek zorunludur"));
    QCOMPARE(dialog->descriptionField()->errorText(), QStringLiteral("Açıklama zorunludur"));

    // Enter adds as "Ekle" does, with the description exactly as typed.
    dialog->contractorBox()->setCurrentIndex(0);
    // The leading and trailing blanks are typed on purpose: the saved description must keep them
    // untrimmed.
    typeText(dialog->descriptionEdit(), "  çatı işleri ");
    QTest::keyClick(dialog->descriptionEdit(), Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    const QList<RecordedRequest> writes = linkWrites(fixture.recorder());
    QCOMPARE(writes.size(), 1);
    const QJsonObject record = writes.first().data.value("record").toObject();
    QCOMPARE(record.value("description").toString(), QStringLiteral("  çatı işleri "));
    QCOMPARE(record.value("contractor_id").toString(), page.passive);
    QCOMPARE(record.value("project_id").toString(), *page.project->id);
    QCOMPARE(record.value("archived"), QJsonValue(false));
    // The new record leaves out its identity keys, so the service assigns them.
    for (const char *member : {"_id", "_key", "_rev"})
        QVERIFY(!record.contains(QLatin1String(member)));
    for (const char *member : {"balance", "total_paid", "total_due"})
        QCOMPARE(record.value(QLatin1String(member)).toObject().value("TRY").toDouble(-1), 0.0);
    // The row count reaches 2 only after the service pushes the new link back to the list.
    QTRY_COMPARE(tab->model()->rowCount(), 2);

    // Every contractor is linked now: nothing is offered and "Ekle" asks for a contractor.
    ProjectContractorAddDialog *full = tab->showAddContractorDialog();
    QCOMPARE(full->contractorBox()->count(), 0);
    typeText(full->descriptionEdit(), "x");
    QTest::mouseClick(full->addButton(), Qt::LeftButton);
    QCOMPARE(full->contractorField()->errorText(), QStringLiteral("Yüklenici seçmek zorunludur"));
    full->reject();
    // Still one write: the rejected dialog sent nothing.
    QCOMPARE(linkWrites(fixture.recorder()).size(), 1);
}

// The proxy holds "record.new", so the first submit stays in flight. Meanwhile the button is
// disabled, and neither a second click nor a direct handleSubmit adds a request. The 200 ms wait
// gives any duplicate time to show up before the counts are checked. Releasing the held request
// then lets the row arrive.
void TestProjects::contractorAddSendsOnce()
{
    ProjectsFixture fixture(true);
    ContractorsPage page(fixture);
    fixture.proxy().holdAction("record.new");
    fixture.recorder().clear();
    ProjectContractorAddDialog *dialog = page.tab()->showAddContractorDialog();
    dialog->contractorBox()->setCurrentIndex(0);
    typeText(dialog->descriptionEdit(), "çatı");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.proxy().heldCount(), 1);
    QVERIFY(!dialog->addButton()->isEnabled());
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    dialog->handleSubmit();
    QTest::qWait(200);
    QCOMPARE(fixture.proxy().heldCount(), 1);
    QCOMPARE(linkWrites(fixture.recorder()).size(), 1);
    fixture.proxy().releaseAll();
    QTRY_COMPARE(page.tab()->model()->rowCount(), 2);
}

void TestProjects::contractorRemoval()
{
    ProjectsFixture fixture(true);
    ContractorsPage page(fixture);
    ProjectContractorsWidget *tab = page.tab();
    fixture.recorder().clear();

    // "İptal" sends nothing and leaves the link as it was.
    QMenu *menu = tab->showContextMenu(0, QPoint(10, 10));
    QCOMPARE(tab->selectedIndex().value(), 0);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Sil"));
    menu->actions().first()->trigger();
    menu->close();
    QCOMPARE(tab->selectedIndex().value(), -1);
    DeleteConfirmDialog *dialog = openDeleteDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Yükleniciyi Sil"));
    // The dialog previews the row being removed with the same list item widget.
    QVERIFY(dialog->findChild<ProjectContractorListItem *>());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // Cancelling has no visible effect, so a short fixed wait gives a stray write time to be
    // recorded before the list is checked.
    QTest::qWait(100);
    QVERIFY(linkWrites(fixture.recorder()).isEmpty());

    // A refused removal leaves the link live everywhere, so the contractor is still not offered.
    fixture.cutOffService();
    const std::shared_ptr<ProjectContractorsModel> listed = listedLink(page.link);
    tab->archiveContractor(0);
    QTest::mouseClick(openDeleteDialog()->deleteButton(), Qt::LeftButton);
    // Nothing observable changes on a refusal, so the test waits a fixed time before checking the
    // row.
    QTest::qWait(500);
    QCOMPARE(tab->model()->rowCount(), 1);
    QVERIFY(!tab->model()->record(0)->archived.value_or(false));
    QVERIFY(!listed->archived.value_or(false));
    // The link is still live, so its contractor stays excluded and only "Beton Ustası" is offered.
    ProjectContractorAddDialog *offer = tab->showAddContractorDialog();
    QCOMPARE(offeredNames(*offer), QStringList{"Beton Ustası"});
    offer->reject();
    fixture.recorder().clear();
}

void TestProjects::contractorRemovedIsOfferedAgain()
{
    ProjectsFixture fixture(true);
    ContractorsPage page(fixture);
    ProjectContractorsWidget *tab = page.tab();
    fixture.recorder().clear();
    // Snapshot of the stored link. The archive write must match it in identity, revision,
    // contractor and description, and change only archived to true.
    const QJsonObject before = fixture.storedRecord(page.link);
    tab->archiveContractor(0);
    QTest::mouseClick(openDeleteDialog()->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(tab->model()->rowCount(), 0);
    // With no rows left, the empty card takes the list's place.
    QVERIFY(tab->noData()->isVisibleTo(tab));
    const QList<RecordedRequest> writes = linkWrites(fixture.recorder());
    QCOMPARE(writes.size(), 1);
    const QJsonObject record = writes.first().data.value("record").toObject();
    QCOMPARE(record.value("archived"), QJsonValue(true));
    for (const char *member : {"_id", "_key", "_rev", "contractor_id", "description"})
        QCOMPARE(record.value(QLatin1String(member)), before.value(QLatin1String(member)));
    ProjectContractorAddDialog *offer = tab->showAddContractorDialog();
    // Archiving frees the contractor, so both contractors are offered again.
    QCOMPARE(offeredNames(*offer), (QStringList{"Beton Ustası", "Demir Usta"}));
    offer->reject();
}

// With the service cut off, the submit fails. The button is enabled again once the refusal comes
// back, and the dialog stays open with the chosen contractor and the typed text intact, ready for
// another try.
void TestProjects::refusedContractorAddKeepsDialog()
{
    ProjectsFixture fixture;
    ContractorsPage page(fixture);
    fixture.cutOffService();
    QPointer<ProjectContractorAddDialog> dialog = page.tab()->showAddContractorDialog();
    dialog->contractorBox()->setCurrentIndex(0);
    typeText(dialog->descriptionEdit(), "çatı");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog->addButton()->isEnabled());
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->descriptionEdit()->text(), QStringLiteral("çatı"));
    QCOMPARE(dialog->contractorBox()->currentIndex(), 0);
    dialog->reject();
}

// The inner scope destroys the first page before the second is built. openLink pushes one page, of
// type DesktopProjectContractorAccount and titled with the contractor's display name, and clears
// the row selection. The page is closed again so the navigator is empty for the second half. The
// second page has no navigator, so the count of 0 shows the tap pushed nothing anywhere.
void TestProjects::contractorTapOpensLinkPage()
{
    ProjectsFixture fixture;
    DesktopNavigatorController navigator;
    {
        ContractorsPage page(fixture, &navigator);
        page.tab()->openLink(0);
        QCOMPARE(navigator.pages().size(), 1);
        QCOMPARE(navigator.pages().at(0).title, QStringLiteral("Demir Usta"));
        QVERIFY(qobject_cast<DesktopProjectContractorAccount *>(navigator.pages().at(0).page));
        QCOMPARE(page.tab()->selectedIndex().value(), -1);
        navigator.closePage();
    }
    // Without a navigator a tap opens nothing.
    ContractorsPage page(fixture);
    page.tab()->openLink(0);
    QCOMPARE(navigator.pages().size(), 0);
}
