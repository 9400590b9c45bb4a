/*
 * Photographs the project's proposals tab and two proposal forms, once in the dark and once in the
 * light theme, under names ending in the row's suffix. One fixture serves the whole run. The theme
 * and the company header are set first, then a project and two proposals are written. The page is
 * shown in its own window and grabbed once both proposals have loaded. That window is destroyed
 * before the forms open, so each later grab takes the newest open window: first a new proposal
 * with a typed work item, then the first stored proposal with both detail sections opened.
 */
#include "projects_fixture.h"
#include "screen_capture.h"

#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/proposal_details_section.h"
#include "projects/proposal_form.h"
#include "projects/proposal_form_state.h"
#include "projects/proposal_item_editor.h"
#include "projects/proposal_items_section.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/tasks_model.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "utils/global_state.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

// The proposal form (new, with its item editor open; stored, with both detail editors open) and
// the project's proposals tab, photographed in a virtual X server, in the dark and the light theme.
class TestProposalsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

namespace {

// Captures the screen rectangle the widget covers, its top-left corner mapped to global
// coordinates and its full size.
void grab(const QWidget *widget, const QString &name)
{
    screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

} // namespace

// Two rows, one per theme; the row's flag picks both the theme applied and the picture's suffix.
void TestProposalsScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestProposalsScreens::screens()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    ProjectsFixture fixture;
    // The theme is applied before any widget is built, so the page and both forms in this run are
    // drawn in it.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    // The header lives in global company data; nothing in this class clears it before the test, so
    // the test empties it itself at the end.
    companyData().insert("headerMarkdown",
                         "### Yapı İnşaat A.Ş.\n**Adres:** Kadıköy, İstanbul\n**Tel:** 0216 555 00 00");

    const QJsonObject stored = fixture.write("projects", {{"name", "köprü onarımı"},
                                                          {"company_title", "Köprü Yapı Ltd."},
                                                          {"email", "info@kopru.com"},
                                                          {"phone_number", "05551234567"},
                                                          {"company_address", "Sakarya"},
                                                          {"tax_office", "Kadıköy"},
                                                          {"tax_number", "1234567890"},
                                                          {"default_currency", "EUR"}});
    // The page and both forms share this one project model, built from the record as written.
    const auto project = std::make_shared<ProjectModel>(ProjectModel::fromJson(stored));
    const QString p = *project->id;
    // Two proposals for the project, one with a date and a currency and one with only names and a
    // title.
    fixture.write("proposals", {{"project_id", p},
                                {"name", "köprü onarımı teklifi"},
                                {"document_title", "TEKLİF MEKTUBU"},
                                {"date", 1741122000},
                                {"default_currency", "EUR"}});
    fixture.write("proposals", {{"project_id", p}, {"name", "ek işler"}, {"document_title", "EK TEKLİF"}});

    // The fixture's host window takes the same 1280×800 size as the page's window below.
    fixture.host()->window()->setGeometry(0, 0, 1280, 800);
    {
        // The page's window lives only in this block, so it is destroyed before the forms open.
        QWidget window;
        window.setGeometry(0, 0, 1280, 800);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new DesktopProjectsAccount(project, nullptr);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        page->state().selectedTab().set("proposals");
        QTRY_VERIFY(!page->state().loading().value());
        // Both written proposals must have arrived before the picture, or the list would be
        // captured half filled.
        QTRY_COMPARE(page->state().proposals().size(), 2);
        // Past the ring the last pushed proposal's row plays once, so the list shows at rest.
        QTest::qWait(Ripple::kDelayMs + Ripple::kDurationMs + 100);
        grab(&window, "project_account_proposals" + suffix);
    }

    RecordList<TasksModel> tasks;
    // A null proposal opens the form for a new one; the task list is empty.
    ProposalForm::open(project, nullptr, tasks);
    auto *form = fixture.topForm<ProposalForm>();
    QVERIFY(form);
    // The new form's item editor is already open, so the test types straight into it.
    ProposalItemEditor *editor = form->itemsSection()->editor();
    typeText(editor->nameEdit(), "beton dökümü");
    QTest::keyClicks(editor->quantityEdit(), "12");
    QTest::keyClicks(editor->priceEdit(), "85.5");
    // The fixed waits give the form time to update before it is scrolled and captured.
    QTest::qWait(500);
    QScrollArea *scroll = form->scrollArea();
    // The editor may sit below the visible part of the form; scrolling it into view puts the typed
    // item in the picture.
    scroll->ensureWidgetVisible(editor);
    QTest::qWait(200);
    grab(fixture.openWindows().constLast(), "proposal_new_item" + suffix);

    const auto storedProposal = std::make_shared<ProposalModel>(
        ProposalModel::fromJson(fixture.stored("proposals").first().toObject()));
    // The project's details are copied onto the proposal so the project section opened below has
    // them to show.
    storedProposal->projectDetails = ProposalFormState::projectDetails(*project);
    ProposalForm::open(project, storedProposal, tasks);
    form = fixture.topForm<ProposalForm>();
    // Each toggle button opens its section's editor; the contractor editor then gets the company
    // header text.
    QTest::mouseClick(form->projectSection()->toggleButton(), Qt::LeftButton);
    QTest::mouseClick(form->contractorSection()->toggleButton(), Qt::LeftButton);
    form->contractorSection()->editor()->setPlainText(companyData().value("headerMarkdown").toString());
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "proposal_stored_details" + suffix);
    // Emptied again so the next row and later tests start without the header.
    companyData().replaceAll({});
}

CORVANA_QTEST_MAIN(test_proposals_screens, TestProposalsScreens)
#include "test_proposals_screens.moc"
