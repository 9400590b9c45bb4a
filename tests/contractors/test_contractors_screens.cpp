/*
 * Photographs the contractor screens in both themes, one data row each. Each run seeds a project,
 * contractor and link through a fixture, then writes tasks, ledger entries or further records. It
 * waits until they reach the lists, opens the pages and dialogs, and captures each to a PNG named
 * with a theme suffix. `listScreens` reuses the rows of `screens_data`, so both tests run once per
 * theme.
 */
#include "contractors_helpers.h"

#include "contractors/contractor_activation.h"
#include "contractors/contractor_add.h"
#include "contractors/contractor_payments_widget.h"
#include "contractors/contractors_filter_model.h"
#include "contractors/desktop_contractor_project.h"
#include "contractors/desktop_contractor_project_state.h"
#include "contractors/desktop_contractors.h"
#include "contractors/desktop_project_contractor_account.h"
#include "contractors/desktop_project_contractor_account_state.h"
#include "contractors/project_link_add_dialog.h"
#include "contractors/project_link_removal.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "screen_capture.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/forms/form_text_field.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

// The contractors page with its menus and activation dialog, the contractor's page with its dialogs,
// the contractor form, the link page on both tabs and the payment delete dialog, photographed in a
// virtual X server, in the dark and the light theme.
class TestContractorsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
    void listScreens_data() { screens_data(); }
    void listScreens();
};

namespace {

// Captures the screen rectangle the widget covers, found by mapping the widget's origin to global
// coordinates.
void grab(const QWidget *widget, const QString &name)
{
    screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

} // namespace

void TestContractorsScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestContractorsScreens::screens()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    ProjectsFixture fixture;
    // After the sign-in, which applies the stored settings' theme.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    const SeededLink seeded = seedLink(fixture);
    // One contractor task: a quantity of 40 at a unit price of 125 gives the amount of 5000.
    fixture.write("task", {{"project_id", seeded.projectId()},
                           {"type", "contractor"},
                           {"contractor_id", seeded.contractorId()},
                           {"project_contractor_id", seeded.linkId()},
                           {"name", "kaba sıva"},
                           {"description", "salon ve mutfak duvarları"},
                           {"unit_name", "m2"},
                           {"unit_price", 125.0},
                           {"quantity", 40.0},
                           {"amount", 5000.0}});
    // Two payments from the main account to the link, tagged "payment", of 1000 and 750 TRY, which
    // makes 1750 paid in all.
    for (const auto &[value, date, description] : {std::tuple{1000.0, 1765000000000.0, "birinci hakediş"},
                                                   std::tuple{750.0, 1765600000000.0, "avans"}}) {
        fixture.write("ledger",
                      {{"_from", "accounts/main"},
                       {"_to", seeded.linkId()},
                       {"value", value},
                       {"currency", "TRY"},
                       {"date", date},
                       {"description", description},
                       {"tags", QJsonArray{"payment"}}},
                      {{"date", QJsonArray{date}}});
    }
    // The ledger entries are written directly, so this named query is run to recompute the link's
    // balance.
    fixture.run("query.named", {{"query_key", "project_contractors_update_balance"},
                                {"vars", QJsonObject{{"project_id", seeded.projectId()},
                                                     {"project_contractor_id", seeded.linkId()}}}});

    // The page opens on the link as the global list holds it, with its recomputed balance.
    QVERIFY(waitUntil([&] {
        const auto link = listedLink(seeded.linkId());
        // Waits until the recomputed, non-zero TRY balance has reached the global list.
        return link && link->balance && link->balance->getValueForCurrency("TRY") != 0;
    }));
    const auto link = listedLink(seeded.linkId());

    {
        // The page in a window of its own, as wide as a desktop's.
        QWidget window;
        window.setGeometry(0, 0, 1280, 800);
        // Zero margins let the page fill the window, so the capture shows only the page.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new DesktopProjectContractorAccount(seeded.project, link, seeded.contractor);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!page->state().loading().value());
        // Exactly one task is expected, the one written above.
        QTRY_COMPARE(page->state().tasks().size(), 1);
        QTest::qWait(900); // after the push highlight and the panel's refresh
        grab(&window, "contractor_link_tasks" + suffix);
        // Switching the tab through the page state loads its payments; the two seeded entries are
        // expected.
        page->state().currentTab().set("payments");
        QTRY_COMPARE(page->state().payments().size(), 2);
        QTest::qWait(300);
        grab(&window, "contractor_link_payments" + suffix);

        auto *payments = qobject_cast<ContractorPaymentsWidget *>(page->tabContent());
        QVERIFY(payments);
        // Archiving the first entry opens the delete confirmation; it is rejected after the
        // capture, so nothing is deleted.
        payments->archiveEntry(0);
        DeleteConfirmDialog *dialog = openDeleteDialog();
        QVERIFY(dialog);
        QTest::qWait(400);
        grab(dialog, "contractor_payment_delete" + suffix);
        dialog->reject();
    }

    // The window is left at the end of the block above and destroyed, so the form captures below
    // don't show it.
    fixture.host()->window()->setGeometry(0, 0, 1280, 900);
    // Given a contractor, the form opens for editing; the newest open window is the one captured.
    ContractorAdd::open(seeded.contractor);
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "contractor_edit" + suffix);
    // Opened without a record, the form is empty, so saving it fails the name check.
    ContractorAdd::open();
    auto *form = fixture.topForm<ContractorAdd>();
    form->saveContractor(); // shows the name's message
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "contractor_add" + suffix);
}

void TestContractorsScreens::listScreens()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    ProjectsFixture fixture;
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    const SeededLink seeded = seedLink(fixture);
    // A long name, an empty number between two phones, and a balance in which only USD is
    // non-zero, at -37.5.
    fixture.write(
        "contractors",
        {{"name", "demirci kardeşler yapı ve inşaat taahhüt"},
         {"description", "çelik konstrüksiyon"},
         {"phones", QJsonArray{"05321112233", "", "02124445566"}},
         {"default_currency", "USD"},
         {"balance", QJsonObject{{"TRY", 0.0}, {"USD", -37.5}, {"EUR", 0.0}, {"PLN", 0.0}, {"AZN", 0.0}}}});
    fixture.write("contractors", {{"name", "eski usta"}, {"archived", true}});
    fixture.write("projects", {{"name", "pasif proje"}, {"owner", "x"}, {"archived", true}});
    // Three contractors (the seeded one and the two written here) and two projects (the seeded one
    // and the passive one).
    QVERIFY(waitUntil([] { return contractorList().size() == 3 && projectList().size() == 2; }));
    // A second link, to the passive project, with amounts.
    fixture.write("project_contractors", {{"project_id", *projectList().at(1)->id},
                                          {"contractor_id", seeded.contractorId()},
                                          {"description", "çatı onarımı"},
                                          {"total_paid", QJsonObject{{"TRY", 1500.0}}},
                                          {"total_due", QJsonObject{{"TRY", 4000.0}}},
                                          {"balance", QJsonObject{{"TRY", 2500.0}}}});

    QWidget window;
    window.setGeometry(0, 0, 1280, 800);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new DesktopContractors;
    layout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(1200); // after the push highlights
    grab(&window, "contractors_page" + suffix);
    // Opens the search bar and types "dem", so the list filters before the next capture.
    page->searchBar()->toggle();
    typeText(page->searchBar()->field(), "dem");
    QTest::qWait(300);
    grab(&window, "contractors_searched" + suffix);

    QListView *list = page->listView();
    // Opens the menu for row 0 at a point inside the list's viewport.
    QMenu *menu = page->showContextMenu(0, list->viewport()->mapToGlobal(QPoint(300, 40)));
    QTest::qWait(300);
    // The whole window's area is captured, so the menu floating over it appears in the image.
    screenArea(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()), "contractors_row_menu" + suffix);
    menu->close();
    page->sortButton()->sortMenu()->popup(
        page->sortButton()->mapToGlobal(QPoint(0, page->sortButton()->height())));
    QTest::qWait(300);
    screenArea(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()), "contractors_sort_menu" + suffix);
    page->sortButton()->sortMenu()->close();

    // Opens the activation confirmation for the first contractor of the page's current, filtered
    // model.
    CustomConfirmDialog *confirm = archivedContractor(page->model()->contractor(0));
    QTest::qWait(400);
    grab(confirm, "contractors_activation" + suffix);
    confirm->close();

    // The contractor's page with its links and its dialogs.
    auto *contractorPage = new DesktopContractorProject(seeded.contractor, nullptr);
    layout->addWidget(contractorPage);
    page->hide();
    // Two links are expected: the seeded one and the one to the passive project.
    QTRY_COMPARE(contractorPage->state().links().size(), 2);
    QTest::qWait(300);
    grab(&window, "contractor_projects" + suffix);
    ProjectLinkAddDialog *add = ProjectLinkAddDialog::show(contractorPage->state());
    add->handleSubmit(); // shows both messages
    QTest::qWait(400);
    grab(add, "contractor_link_add" + suffix);
    add->reject();
    // Opens the removal confirmation for the second link, then rejects it, so the link stays.
    DeleteConfirmDialog *remove = archiveProjectLink(contractorPage->state().links().at(1));
    QTest::qWait(400);
    grab(remove, "contractor_link_remove" + suffix);
    remove->reject();
}

// Defines the test program's `main` for this test class.
CORVANA_QTEST_MAIN(test_contractors_screens, TestContractorsScreens)
#include "test_contractors_screens.moc"
