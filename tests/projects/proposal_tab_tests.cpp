/*
 * Drives the project page's proposals tab end to end against the projects fixture's service. It
 * covers the list model over a record list, saving new and edited proposals from the form, opening
 * stored proposals in form windows, deleting with confirmation while the service is away and back,
 * and previewing a proposal's PDF. Each page-level test builds a ProposalsPage, waits for the
 * page's loading flag to clear, then acts through the tab's widgets. Saved and deleted records
 * come back to the list as pushes after the service answers, so list checks use polling QTRY
 * waits.
 */
#include "test_proposals.h"

#include "projects_fixture.h"
#include "sub_user.h"

#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/project_proposals_widget.h"
#include "projects/proposal_form.h"
#include "projects/proposal_form_state.h"
#include "projects/proposal_item_editor.h"
#include "projects/proposal_items_section.h"
#include "projects/proposal_totals_section.h"
#include "projects/proposals_list_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/tasks_model.h"
#include "reports/pdf_preview_view.h"
#include "server/server.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/no_data.h"
#include "shell/controls/ripple.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Builds an in-memory proposal with a fixed document title, so the DocumentTitleRole check has a
// known value.
std::shared_ptr<ProposalModel> proposal(const QString &id, const QString &name)
{
    auto item = std::make_shared<ProposalModel>();
    item->id = id;
    item->name = name;
    item->documentTitle = "TEKLİF MEKTUBU";
    return item;
}

// Returns a proposal in its stored JSON shape with consistent figures: one work item of 2 × 50 =
// 100, tax at rate 10 giving 10, grand total 110. The date 0 and the currency argument let tests
// see what the form does with them.
QJsonObject storedProposal(const QString &projectId, const QString &name, const QString &currency)
{
    return {{"project_id", projectId},
            {"name", name},
            {"document_title", "TEKLİF"},
            {"default_currency", currency},
            {"tax_rate", 10},
            {"total_amount", 100},
            {"total_tax_amount", 10},
            {"grand_total", 110},
            {"company_offer", "teklif"},
            {"owner_acceptance", "kabul"},
            {"project_details", "**Proje:** kule"},
            {"date", 0},
            {"work_items",
             QJsonArray{
                 QJsonObject{{"name", "kazı"}, {"quantity", 2}, {"unit_price", 50}, {"total_price", 100}}}}};
}

// The project's page open on its proposals tab, loaded.
struct ProposalsPage
{
    // Selecting the proposals tab after show() makes tabContent() hold the proposals widget; tests
    // still wait for the page state's loading flag before using it.
    explicit ProposalsPage(ProjectsFixture &fixture, std::shared_ptr<ProjectModel> project)
        : page(std::move(project), nullptr, fixture.host())
    {
        page.resize(1200, 700);
        page.show();
        page.state().selectedTab().set("proposals");
    }

    // qobject_cast yields null if another tab's content is showing, which callers check with
    // QVERIFY(tab).
    ProjectProposalsWidget *tab() const { return qobject_cast<ProjectProposalsWidget *>(page.tabContent()); }

    DesktopProjectsAccount page;
};

// Centre of the row's rectangle as the list view reports it, used as the click point and the
// context-menu position.
QPoint rowCentre(ProjectProposalsWidget *tab, int row)
{
    return tab->listView()->visualRect(tab->model()->index(row)).center();
}

} // namespace

void TestProposals::rowsModelFollowsList()
{
    RecordList<ProposalModel> proposals;
    ProposalsListModel model(proposals);
    // The tester checks each change signal the model emits against its row counts and fails the
    // test through QtTest on any mismatch.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // rows indexes the same list by id, so upserts and rowOf act on the list the model watches.
    RecordIdIndex<ProposalModel> rows(proposals);
    proposals.replaceAll({proposal("proposals/1", "birinci teklif"), proposal("proposals/2", "ikinci")});
    // An unknown id appends: proposals/3 becomes row 2.
    rows.upsert(proposal("proposals/3", "üçüncü"));
    // A known id replaces in place: proposals/1 stays row 0 with its new name, so the count is 3,
    // not 4.
    rows.upsert(proposal("proposals/1", "yeni teklif"));
    QCOMPARE(model.rowCount(), 3);
    // Display text is title-cased: "yeni teklif" shows as "Yeni Teklif".
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("Yeni Teklif"));
    QCOMPARE(model.data(model.index(0), ProposalsListModel::DocumentTitleRole).toString(),
             QStringLiteral("TEKLİF MEKTUBU"));
    QCOMPARE(model.data(model.index(2), ProposalsListModel::IdRole).toString(),
             QStringLiteral("proposals/3"));
    // rowOf finds proposals/2 at row 1; removing it leaves 2 rows.
    proposals.removeAt(rows.rowOf(QStringLiteral("proposals/2")));
    QCOMPARE(model.rowCount(), 2);
}

void TestProposals::savedProposalsLandAndHighlight()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("kule");
    ProposalsPage view(fixture, project);
    // QTRY polls while events run, giving the page's loads time to finish.
    QTRY_VERIFY(!view.page.state().loading().value());
    ProjectProposalsWidget *tab = view.tab();
    QVERIFY(tab);
    // With no proposals the empty-state widget shows instead of the list.
    QTRY_VERIFY(tab->noData()->isVisible());
    // The spy counts row highlights, one per pushed row that lands.
    QSignalSpy started(tab->ripple(), &Ripple::started);

    // A new proposal saved from the tab's form comes back as a push, highlighted once.
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    auto *form = fixture.topForm<ProposalForm>();
    QVERIFY(form);
    QVERIFY(form->state().isNew());
    typeText(form->itemsSection()->editor()->nameEdit(), "kazı");
    // Exactly one window is expected once the work item has a name; its save button is the one
    // clicked next.
    QTRY_COMPARE(fixture.openWindows().size(), 1);
    QTest::mouseClick(fixture.openWindows().constLast()->findChild<CustomSaveButton *>(), Qt::LeftButton);
    // The saved proposal arrives as a pushed row, which also swaps the empty-state widget for the
    // list.
    QTRY_COMPARE(tab->model()->rowCount(), 1);
    QVERIFY(tab->listView()->isVisible());
    QTRY_COMPARE(started.size(), 1);
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    // An edit replaces its row in place, again highlighted.
    tab->openEdit(0);
    form = fixture.topForm<ProposalForm>();
    QVERIFY(form && !form->state().isNew());
    // The check below expects "Yeni Teklif 2", so a new proposal's name shows as "Yeni Teklif"
    // before this edit.
    typeText(form->nameEdit(), " 2");
    form->save();
    QTRY_COMPARE(tab->model()->data(tab->model()->index(0), Qt::DisplayRole).toString(),
                 QStringLiteral("Yeni Teklif 2"));
    // Still one row: the push replaced row 0 rather than adding one.
    QCOMPARE(tab->model()->rowCount(), 1);
    QTRY_COMPARE(started.size(), 2);
}

// The projects page's key is all a sub-user needs: the new proposal is stored and pushed back.
void TestProposals::subUserWithProjectsKeySaves()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("kule");
    // The sub-user is set up before the page opens, so the page's loads and the save both run
    // under that single key.
    actAsSubUser(fixture.service(), fixture.domain(), {"menu_access_projects"});
    ProposalsPage view(fixture, project);
    QTRY_VERIFY(!view.page.state().loading().value());
    ProjectProposalsWidget *tab = view.tab();
    QVERIFY(tab);
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    auto *form = fixture.topForm<ProposalForm>();
    QVERIFY(form);
    typeText(form->itemsSection()->editor()->nameEdit(), "kazı");
    QTRY_COMPARE(fixture.openWindows().size(), 1);
    QTest::mouseClick(fixture.openWindows().constLast()->findChild<CustomSaveButton *>(), Qt::LeftButton);
    QTRY_COMPARE(tab->model()->rowCount(), 1);
    QTRY_VERIFY(fixture.openWindows().isEmpty());
}

void TestProposals::storedProposalOpensInProjectCurrency()
{
    ProjectsFixture fixture;
    // Project currency EUR against the stored proposal's USD, so which one the form keeps is
    // visible.
    const auto project = fixture.addProject("kule", "EUR");
    const QJsonObject stored =
        fixture.write("proposals", storedProposal(*project->id, "kule teklifi", "USD"));
    auto shared = std::make_shared<ProposalModel>(ProposalModel::fromJson(stored));
    RecordList<TasksModel> tasks;
    ProposalForm::open(project, shared, tasks);
    auto *form = fixture.topForm<ProposalForm>();
    QVERIFY(form);
    // The stored totals show as they are; the date 0 becomes now; the currency is the project's.
    QCOMPARE(form->state().draft().defaultCurrency, QStringLiteral("EUR"));
    // The € sign and two decimals follow the EUR draft currency; 110 is the stored grand_total.
    QCOMPARE(form->totalsSection()->grandTotalLabel()->text(), QStringLiteral("€110.00"));
    QVERIFY(form->state().draft().date.value_or(0) > 0);
    // Windows of stored proposals go by "_id": the same one raises its window, another of the same
    // name opens its own.
    ProposalForm::open(project, shared, tasks);
    QCOMPARE(fixture.openWindows().size(), 1);
    const QJsonObject twin = fixture.write("proposals", storedProposal(*project->id, "kule teklifi", "EUR"));
    // twin has its own "_id", so it gets a second window even though its name matches.
    ProposalForm::open(project, std::make_shared<ProposalModel>(ProposalModel::fromJson(twin)), tasks);
    QCOMPARE(fixture.openWindows().size(), 2);
    // A new record's form asked for twice (a double press of its button) opens once.
    ProposalForm::open(project, nullptr, tasks);
    QCOMPARE(fixture.openWindows().size(), 3);
    ProposalForm::open(project, nullptr, tasks);
    // The second request for a new form finds the first one and adds no window.
    QCOMPARE(fixture.openWindows().size(), 3);

    // form is still the first window, the stored proposal's, so its draft, with EUR and the new
    // date, is what gets written.
    form->save();
    QTRY_VERIFY(!form->state().isSaving().value());
    const QJsonObject saved = fixture.storedRecord(stored.value("_id").toString());
    QCOMPARE(saved.value("default_currency").toString(), QStringLiteral("EUR"));
    QCOMPARE(saved.value("grand_total").toDouble(), 110.0);
    QVERIFY(saved.value("date").toInteger() > 0);
    QCOMPARE(shared->defaultCurrency, QStringLiteral("USD")); // the shared record is untouched
}

void TestProposals::refusedDeleteLeavesProposal()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("kule");
    const QString id = fixture.write("proposals", storedProposal(*project->id, "kule teklifi", "TRY"))
                           .value("_id")
                           .toString();
    ProposalsPage view(fixture, project);
    QTRY_VERIFY(!view.page.state().loading().value());
    ProjectProposalsWidget *tab = view.tab();
    QTRY_COMPARE(tab->model()->rowCount(), 1);

    // "İptal" sends nothing and the row is no longer selected.
    QMenu *menu = tab->showContextMenu(0, tab->listView()->mapToGlobal(rowCentre(tab, 0)));
    QCOMPARE(tab->selectedIndex().value(), 0);
    menu->close();
    QCOMPARE(tab->selectedIndex().value(), -1);
    // Reselected so the cancel path can be seen clearing it too.
    tab->selectedIndex().set(0);
    QDialog *dialog = tab->confirmDelete(0);
    QVERIFY(dialog);
    QTest::mouseClick(static_cast<DeleteConfirmDialog *>(dialog)->cancelButton(), Qt::LeftButton);
    QCOMPARE(tab->selectedIndex().value(), -1);

    // With the service away a delete fails: the row stays, neither record is marked archived.
    const std::shared_ptr<ProposalModel> listed = tab->model()->proposal(0);
    // Nothing is expected to change, so a fixed 500 ms wait gives the failing request time to
    // finish before the checks.
    fixture.cutOffService();
    dialog = tab->confirmDelete(0);
    QTest::mouseClick(static_cast<DeleteConfirmDialog *>(dialog)->deleteButton(), Qt::LeftButton);
    QTest::qWait(500);
    QCOMPARE(tab->model()->rowCount(), 1);
    QVERIFY(!listed->archived.value_or(false));
    QString error;
    // Points the server back at the fixture's service URL; fromUrl returns an optional that is
    // dereferenced here and reports problems in error.
    Server::setServiceAddress(*ServiceAddress::fromUrl(fixture.service().url(), &error));
    QVERIFY(!fixture.storedRecord(id).value("archived").toBool());

    // Back again, the delete goes through and the push takes the row away.
    dialog = tab->confirmDelete(0);
    QTest::mouseClick(static_cast<DeleteConfirmDialog *>(dialog)->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(tab->model()->rowCount(), 0);
    // The delete marks the stored record archived rather than removing it.
    QVERIFY(fixture.storedRecord(id).value("archived").toBool());
    QVERIFY(tab->noData()->isVisible());
}

void TestProposals::tapSelectsAndPreviews()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("kule");
    fixture.write("proposals", storedProposal(*project->id, "kule teklifi", "TRY"));
    ProposalsPage view(fixture, project);
    QTRY_VERIFY(!view.page.state().loading().value());
    ProjectProposalsWidget *tab = view.tab();
    QTRY_COMPARE(tab->model()->rowCount(), 1);
    // Clicks in the viewport, where visualRect coordinates apply.
    QTest::mouseClick(tab->listView()->viewport(), Qt::LeftButton, {}, rowCentre(tab, 0));
    QCOMPARE(tab->selectedIndex().value(), 0);

    // The proposal's document opens in the preview, titled by its name.
    PdfPreviewView *preview = nullptr;
    // Keeps the last PdfPreviewView among all widgets; the test only needs one to exist.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *found = qobject_cast<PdfPreviewView *>(widget))
            preview = found;
    }
    QVERIFY(preview);
    // The file name is the title-cased proposal name plus ".pdf".
    QCOMPARE(preview->fileName(), QStringLiteral("Kule Teklifi.pdf"));
    // Rendering can be slow, so pages get up to 15 s to appear.
    QTRY_COMPARE_WITH_TIMEOUT(preview->content(), PdfPreviewView::Content::Pages, 15000);
}
