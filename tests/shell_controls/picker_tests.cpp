/*
 * Exercises the source picker against a fixed set of global lists. fillPickerLists fills the
 * account, employee, project, contractor and project-link lists. Each test then builds a
 * SourceSelectWidget and reads either its state's baseList (everything offered) or visibleList
 * (what the open dialog shows after chip and text filtering), and drives the dialog it opens. The
 * popup is opened with showPopup and reached through dialog(), which is null while no dialog is
 * open, so tests poll for it before touching the search field, chips or list. A choice reaches the
 * caller through onSelected and is also kept as state().selectedModel.
 */
#include "test_shell_controls.h"

#include "employee_widgets/employee_select_pop_state.h"
#include "project_widgets/project_select_pop_state.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "shell/controls/source_list_model.h"
#include "shell/controls/source_select_dialog.h"
#include "shell/controls/source_select_widget.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>

namespace {

// Builds a shared account whose id is "accounts/" plus the key and whose name falls back to the
// key when none is given: account("main") gives id "accounts/main", key "main", name "main".
std::shared_ptr<AccountModel> account(const QString &key, bool archived = false, const QString &name = {})
{
    return std::make_shared<AccountModel>(AccountModel{
        .id = "accounts/" + key, .key = key, .archived = archived, .name = name.isEmpty() ? key : name});
}

// The accounts of the picker's fixture, two employees, two projects (one archived), a contractor and
// a live link to the archived project.
void fillPickerLists()
{
    // x keeps the id "accounts/x" but takes the key "claims", so two accounts share that key under
    // different ids; neither is among the offered accounts in pickerOffersOnlyLabelledAccounts.
    auto x = account(QStringLiteral("x"), false, QStringLiteral("Eski alacaklar"));
    x->id = QStringLiteral("accounts/x");
    x->key = QStringLiteral("claims");
    // general_income is archived; only other_revenues and other_expenses come out with the
    // labelled titles the tests expect.
    accountsList().replaceAll({account(QStringLiteral("main"), false, QStringLiteral("Ana Kasa")),
                               account(QStringLiteral("claims"), false, QStringLiteral("Alacaklar")),
                               account(QStringLiteral("other_revenues"), false, QStringLiteral("gelirler")),
                               account(QStringLiteral("other_expenses"), false, QStringLiteral("giderler")),
                               account(QStringLiteral("general_income"), true, QStringLiteral("Genel gelir")),
                               x});
    // ali has a lowercase name; Işık starts with the capital dotless I, which the search checks
    // below rely on.
    EmployeeModel ali;
    ali.id = QStringLiteral("employees/1");
    ali.name = QStringLiteral("ali demir");
    ali.description = QStringLiteral("Usta");
    EmployeeModel isik;
    isik.id = QStringLiteral("employees/2");
    isik.name = QStringLiteral("Işık Kaya");
    employeeList().replaceAll({std::make_shared<EmployeeModel>(ali), std::make_shared<EmployeeModel>(isik)});
    // Project 2 is archived, yet its link is still offered in pickerListsLinkOfArchivedProject.
    projectList().replaceAll(
        {std::make_shared<ProjectModel>(
             ProjectModel{.id = QStringLiteral("projects/1"), .name = QStringLiteral("köprü")}),
         std::make_shared<ProjectModel>(ProjectModel{
             .id = QStringLiteral("projects/2"), .name = QStringLiteral("eski okul"), .archived = true})});
    contractorList().replaceAll({std::make_shared<ContractorModel>(
        ContractorModel{.id = QStringLiteral("contractors/1"), .name = QStringLiteral("beton ltd")})});
    // Link 1 ties archived project 2 to the one contractor and is the only link row the pickers
    // offer.
    projectContractorsList().replaceAll({std::make_shared<ProjectContractorsModel>(ProjectContractorsModel{
                                             .id = QStringLiteral("project_contractors/1"),
                                             .projectId = QStringLiteral("projects/2"),
                                             .contractorId = QStringLiteral("contractors/1")}),
                                         // A link whose contractor is gone is not offered.
                                         std::make_shared<ProjectContractorsModel>(ProjectContractorsModel{
                                             .id = QStringLiteral("project_contractors/2"),
                                             .projectId = QStringLiteral("projects/1"),
                                             .contractorId = QStringLiteral("contractors/9")})});
}

// Ids of the dialog's current rows in display order, so comparisons check order too; the result
// changes as chip and search text change.
QStringList visibleIds(const SourceSelectWidget &picker)
{
    QStringList ids;
    for (const SourceEntry &entry : picker.state().visibleList)
        ids.append(sourceId(entry.record));
    return ids;
}

} // namespace

// Runs the same check with the picker limited to accounts and with all kinds.
void TestShellControls::pickerOffersOnlyLabelledAccounts_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("accounts") << int(SourceListType::accounts);
    QTest::newRow("all") << int(SourceListType::all);
}

void TestShellControls::pickerOffersOnlyLabelledAccounts()
{
    QFETCH(int, type);
    fillPickerLists();
    // main is excluded, so of six accounts only the two labelled ones remain; the archived
    // general_income and both accounts keyed claims are absent too.
    SourceSelectWidget picker({.type = SourceListType(type), .excludedId = QStringLiteral("accounts/main")});
    picker.show();
    QStringList accounts;
    QStringList titles;
    // In the all-kinds row the base list holds other kinds as well, so only account entries are
    // gathered.
    for (const SourceEntry &entry : picker.state().baseList) {
        if (entry.kind == SourceListType::accounts) {
            accounts.append(sourceId(entry.record));
            titles.append(entry.title);
        }
    }
    QCOMPARE(accounts, QStringList({"accounts/other_revenues", "accounts/other_expenses"}));
    // Titles are labels, not the stored names "gelirler" and "giderler".
    QCOMPARE(titles, QStringList({"Genel Gelirler Hesabı", "Genel Giderler Hesabı"}));

    // The first word of the two labels finds both.
    picker.showPopup();
    QTRY_VERIFY(picker.dialog());
    // Search runs on titles: "genel" is in neither stored name, so both matches come through their
    // labels.
    QTest::keyClicks(picker.dialog()->searchField(), QStringLiteral("genel"));
    QCOMPARE(visibleIds(picker), QStringList({"accounts/other_revenues", "accounts/other_expenses"}));
    picker.dialog()->reject();
}

void TestShellControls::pickerNarrowsByChipAndText()
{
    fillPickerLists();
    SourceSelectWidget picker({.type = SourceListType::all});
    picker.show();
    picker.showPopup();
    QTRY_VERIFY(picker.dialog());
    SourceSelectDialog *dialog = picker.dialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Kaynak Seç"));
    QCOMPARE(dialog->size(), QSize(450, 600));
    QTRY_VERIFY(dialog->searchField()->hasFocus());
    QCOMPARE(dialog->chip(std::nullopt)->text(), QStringLiteral("Tümü"));
    QCOMPARE(dialog->chip(SourceListType::accounts)->text(), QStringLiteral("Hesaplar"));
    // With no chip and no text every offered entry shows; three of the seven are accounts, as the
    // accounts chip shows next.
    QCOMPARE(visibleIds(picker).size(), 7);

    QTest::mouseClick(dialog->chip(SourceListType::accounts), Qt::LeftButton);
    QCOMPARE(visibleIds(picker),
             QStringList({"accounts/main", "accounts/other_revenues", "accounts/other_expenses"}));
    QTest::keyClicks(dialog->searchField(), QStringLiteral("gel"));
    // "gel" is in "Gelirler" but not in "Genel" (g-e-n) or "Giderler", so only the revenues
    // account stays.
    QCOMPARE(visibleIds(picker), QStringList({"accounts/other_revenues"}));
    // Choosing the chosen chip again clears it: every kind matching the text shows.
    QTest::mouseClick(dialog->chip(SourceListType::accounts), Qt::LeftButton);
    QVERIFY(!picker.state().chosenType);
    QCOMPARE(visibleIds(picker), QStringList({"accounts/other_revenues"}));
    // setText replaces the text at once; "e" keeps ali demir, both labelled accounts and the beton
    // link, while Işık Kaya has no e.
    dialog->searchField()->setText(QStringLiteral("e"));
    const QStringList withE{"employees/1", "accounts/other_revenues", "accounts/other_expenses",
                            "project_contractors/1"};
    // The employee comes before the accounts and the link last, so the visible list keeps that
    // order of kinds here.
    QCOMPARE(visibleIds(picker), withE);
    QTest::mouseClick(dialog->chip(SourceListType::employees), Qt::LeftButton);
    QCOMPARE(visibleIds(picker), QStringList({"employees/1"}));
    // "Tümü" keeps the text in effect.
    QTest::mouseClick(dialog->chip(std::nullopt), Qt::LeftButton);
    QCOMPARE(visibleIds(picker), withE);
    // The all chip is marked through its chosen property once picked.
    QCOMPARE(dialog->chip(std::nullopt)->property("chosen").toBool(), true);

    // The four i letters are one letter: "IŞIK", "ışık" and "Işık" all find "Işık".
    for (const QString &typed : {QStringLiteral("IŞIK"), QStringLiteral("ışık"), QStringLiteral("Işık")}) {
        dialog->searchField()->setText(typed);
        QCOMPARE(visibleIds(picker), QStringList({"employees/2"}));
    }
    // Other letters stay apart: "Isık" is no "Işık".
    dialog->searchField()->setText(QStringLiteral("Isık"));
    QVERIFY(visibleIds(picker).isEmpty());
    QVERIFY(dialog->emptyLabel()->isVisible());
    QCOMPARE(dialog->emptyLabel()->text(), QStringLiteral("Sonuç Bulunamadı"));
    // A link row matches on either name.
    dialog->searchField()->setText(QStringLiteral("okul"));
    // "okul" is in the project name shown as subtitle, and "beton" below is in the contractor name
    // shown as title.
    QCOMPARE(visibleIds(picker), QStringList({"project_contractors/1"}));
    dialog->searchField()->setText(QStringLiteral("beton"));
    QCOMPARE(visibleIds(picker), QStringList({"project_contractors/1"}));

    // Reopening shows the kept text, chip and list.
    QTest::mouseClick(dialog->chip(SourceListType::projectcontractors), Qt::LeftButton);
    // The text is still "beton" when the links chip is picked, so one row stays.
    dialog->reject();
    // reject closes the dialog and dialog() turns null; the wait for that must come before
    // reopening.
    QTRY_VERIFY(!picker.dialog());
    picker.showPopup();
    QTRY_VERIFY(picker.dialog());
    QCOMPARE(picker.dialog()->searchField()->text(), QStringLiteral("beton"));
    QCOMPARE(picker.dialog()->chip(SourceListType::projectcontractors)->property("chosen").toBool(), true);
    // The one row is the beton link under the kept chip and text.
    QCOMPARE(picker.dialog()->list()->model()->rowCount(), 1);
    picker.dialog()->reject();
}

void TestShellControls::pickerListsLinkOfArchivedProject()
{
    fillPickerLists();
    std::optional<SourceRecord> chosen;
    int reports = 0;
    // The callback stores the record and counts calls, so a double report would show as 2.
    SourceSelectWidget picker({.onSelected =
                                   [&](const SourceRecord &record) {
                                       chosen = record;
                                       ++reports;
                                   },
                               .type = SourceListType::projectcontractors,
                               .hint = QStringLiteral("Seçiniz")});
    picker.resize(360, 64);
    picker.show();
    // Only link 1 is offered: link 2's contractor is missing, while the archived project does not
    // hide its link.
    QCOMPARE(picker.state().baseList.size(), 1);
    const SourceEntry &link = picker.state().baseList.first();
    // Title and subtitle are the contractor and project names with each word capitalised: "beton
    // ltd" gives "Beton Ltd", "eski okul" gives "Eski Okul".
    QCOMPARE(link.title, QStringLiteral("Beton Ltd"));
    QCOMPARE(link.subtitle, QStringLiteral("Eski Okul"));
    // The entry's record is a ProjectContractorModel built from the link, whose name joins the raw
    // project and contractor names with an arrow.
    const auto row = std::get<std::shared_ptr<const ProjectContractorModel>>(link.record);
    QCOMPARE(row->toJson().keys(), QStringList({"contractor", "id", "name", "project"}));
    QCOMPARE(row->name, QStringLiteral("eski okul → beton ltd"));

    picker.showPopup();
    QTRY_VERIFY(picker.dialog());
    QCOMPARE(picker.dialog()->windowTitle(), QStringLiteral("Proje ve Yüklenici Seç"));
    QListView *list = picker.dialog()->list();
    // The tester checks the list model's consistency while it lives and turns any breach into a
    // QtTest failure.
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Clicks the centre of row 0, the only row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    QTRY_VERIFY(!picker.dialog());
    // The short wait lets a late second report arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(reports, 1);
    // The link row itself, as the picker holds it.
    QCOMPARE(std::get<std::shared_ptr<const ProjectContractorModel>>(*chosen).get(), row.get());
    // The choice is also kept in the picker's state after the dialog closes.
    QVERIFY(picker.state().selectedModel);
}

void TestShellControls::pickerHandsOverSharedRecord()
{
    fillPickerLists();
    std::optional<SourceRecord> chosen;
    SourceSelectWidget picker({.onSelected = [&](const SourceRecord &record) { chosen = record; },
                               .type = SourceListType::employees});
    picker.show();
    picker.showPopup();
    QTRY_VERIFY(picker.dialog());
    QCOMPARE(picker.dialog()->windowTitle(), QStringLiteral("Personel Seç"));
    // By keyboard: Down from the search field into the list, Down again, Enter.
    QTRY_VERIFY(picker.dialog()->searchField()->hasFocus());
    QTest::keyClick(picker.dialog()->searchField(), Qt::Key_Down);
    QListView *list = picker.dialog()->list();
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(chosen);
    // The callback receives the very object the global employee list holds at index 1, Işık Kaya,
    // not another one.
    QCOMPARE(std::get<std::shared_ptr<const EmployeeModel>>(*chosen).get(), employeeList().at(1).get());
}

void TestShellControls::pickerPreselects_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("selectedId");
    QTest::addColumn<QString>("excludedId");
    QTest::addColumn<bool>("found");

    // general_income is not among the offered accounts in pickerOffersOnlyLabelledAccounts, yet it
    // is found for preselection.
    QTest::newRow("archived account") << int(SourceListType::accounts) << "accounts/general_income"
                                      << "" << true;
    // An excluded id can still be the preselected one.
    QTest::newRow("excluded account") << int(SourceListType::all) << "accounts/main"
                                      << "accounts/main" << true;
    QTest::newRow("link row in all") << int(SourceListType::all) << "project_contractors/1"
                                     << "" << true;
    // An employee id is not found when the picker holds projects only, and an unknown id is found
    // nowhere.
    QTest::newRow("employee not among projects") << int(SourceListType::projects) << "employees/1"
                                                 << "" << false;
    QTest::newRow("unknown") << int(SourceListType::all) << "accounts/nowhere"
                             << "" << false;
}

void TestShellControls::pickerPreselects()
{
    QFETCH(int, type);
    QFETCH(QString, selectedId);
    QFETCH(QString, excludedId);
    QFETCH(bool, found);

    fillPickerLists();
    SourceSelectWidget picker({.type = SourceListType(type),
                               .label = QStringLiteral("Kaynak"),
                               .selectedId = selectedId,
                               .hint = QStringLiteral("Seçiniz"),
                               .excludedId = excludedId});
    picker.show();
    // selectedModel is set exactly when the row expects the id to be found.
    QCOMPARE(picker.state().selectedModel.has_value(), found);
    if (!found)
        return;
    QCOMPARE(sourceId(*picker.state().selectedModel), selectedId);
    // A record of a global list is taken as a copy.
    if (const auto *accountRecord =
            std::get_if<std::shared_ptr<const AccountModel>>(&*picker.state().selectedModel)) {
        // Pointer inequality with every shared account shows the picker holds its own object.
        for (const auto &shared : accountsList().value())
            QVERIFY(shared.get() != accountRecord->get());
    }
}

void TestShellControls::pickerDisabledOpensNothing()
{
    fillPickerLists();
    // Parented to m_host, which deletes it; enabled false dims the widget through an opacity
    // effect at 0.5.
    auto *picker = new SourceSelectWidget({.type = SourceListType::accounts, .enabled = false}, m_host.get());
    picker->resize(300, 64);
    picker->show();
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(picker->graphicsEffect());
    QVERIFY(opacity);
    QCOMPARE(opacity->opacity(), 0.5);
    // Neither a click nor a direct showPopup opens a dialog; the wait gives a deferred dialog time
    // to appear before checking it did not.
    QTest::mouseClick(picker, Qt::LeftButton);
    picker->showPopup();
    QTest::qWait(50);
    QVERIFY(!picker->dialog());
}

void TestShellControls::pickerEmptyListSaysSo()
{
    fillPickerLists();
    // Only the employee list is emptied after the fixture, so the employees picker has nothing to
    // offer.
    employeeList().replaceAll({});
    SourceSelectWidget picker({.type = SourceListType::employees});
    picker.show();
    picker.showPopup();
    QTRY_VERIFY(picker.dialog());
    // The label is polled, as it may show after the dialog does.
    QTRY_VERIFY(picker.dialog()->emptyLabel()->isVisible());
    QCOMPARE(picker.dialog()->emptyLabel()->text(), QStringLiteral("Sonuç Bulunamadı"));
    picker.dialog()->reject();
}

// Every picker lists names in the Turkish alphabet, whatever order its global list holds them in
// (the order of a load, of pushes, or of both).
void TestShellControls::pickersSortByAlphabet_data()
{
    QTest::addColumn<QString>("picker");
    // The four counterpart rows use SourceSelectWidget with different types; the last two use the
    // employee and project pop states.
    for (const char *picker : {"counterpart accounts", "counterpart employees", "counterpart projects",
                               "counterpart, all kinds", "employee picker", "project picker"})
        QTest::newRow(picker) << QString::fromLatin1(picker);
}

void TestShellControls::pickersSortByAlphabet()
{
    QFETCH(QString, picker);
    const QLocale language;
    // The expected order is the Turkish alphabet, so the default locale is set to Turkish; the
    // guard restores the old one on any exit, including a failed QCOMPARE that returns early.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const auto restore = qScopeGuard([&language] { QLocale::setDefault(language); });
    const QStringList alphabet{"Cem Usta",       "Çağlar Yapı", "Genç İnşaat",    "Güneş", "Ilgın",
                               "İş Bankası Usd", "Öz Beton",    "Şantiye Kasası", "Ünal",  "Ziraat Tl"};
    // The lists are filled in order and then reversed, so the listed order can only come from
    // sorting.
    for (const bool reversed : {false, true}) {
        QStringList names = alphabet;
        if (reversed)
            std::reverse(names.begin(), names.end());
        QList<std::shared_ptr<AccountModel>> accounts;
        QList<std::shared_ptr<EmployeeModel>> employees;
        QList<std::shared_ptr<ProjectModel>> projects;
        for (qsizetype i = 0; i < names.size(); ++i) {
            // In the reversed pass key 0 holds "Ziraat Tl", so id order runs opposite to name
            // order.
            const QString key = QString::number(i);
            accounts.append(account(key, false, names.at(i)));
            employees.append(std::make_shared<EmployeeModel>());
            employees.last()->id = "employees/" + key;
            employees.last()->name = names.at(i);
            projects.append(
                std::make_shared<ProjectModel>(ProjectModel{.id = "projects/" + key, .name = names.at(i)}));
        }
        accountsList().replaceAll(accounts);
        employeeList().replaceAll(employees);
        projectList().replaceAll(projects);
        // No link rows, so the all-kinds picker holds only what is built here.
        projectContractorsList().replaceAll({});

        QStringList listed;
        if (picker.startsWith(QLatin1String("counterpart"))) {
            const SourceListType type =
                picker.endsWith(QLatin1String("accounts"))    ? SourceListType::accounts
                : picker.endsWith(QLatin1String("employees")) ? SourceListType::employees
                : picker.endsWith(QLatin1String("projects"))  ? SourceListType::projects
                                                              : SourceListType::all;
            SourceSelectWidget widget({.type = type});
            widget.show();
            for (const SourceEntry &entry : widget.state().baseList)
                if (type != SourceListType::all || entry.kind == SourceListType::accounts)
                    listed.append(entry.title);
            // A screenshot of the open dialog is saved only in the reversed accounts pass; QVERIFY
            // fails if the file cannot be written.
            if (reversed && type == SourceListType::accounts) {
                widget.showPopup();
                QTRY_VERIFY(widget.dialog());
                QVERIFY(widget.dialog()->grab().save(
                    QStringLiteral(CORVANA_SCREENSHOT_DIR "/picker_turkish_order.png")));
                widget.dialog()->reject();
            }
        } else if (picker == QLatin1String("employee picker")) {
            // The employee and project pop states read the same global lists and must list them in
            // the same order.
            EmployeeSelectPopState state(std::make_shared<QStringList>());
            for (const auto &employee : state.listedEmployees())
                listed.append(*employee->name);
        } else {
            ProjectSelectPopState state;
            for (const auto &project : state.listedProjects())
                listed.append(*project->name);
        }
        QCOMPARE(listed, alphabet);
    }
}
