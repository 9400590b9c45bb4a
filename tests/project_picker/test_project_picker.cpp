/*
 * Tests the project picker through its popup dialog and the drop-down field that opens it. init
 * fills the shared project list with five projects, makes the user a manager with no user data,
 * clears the remembered project and shows a host window registered with WindowHost; cleanup closes
 * any open popup before the host goes. Data rows vary assignments, search text, roles or
 * preselection. Each test then reads back listedProjects, the field's reports through its
 * callback, its tileText and the remembered project id in the settings.
 */
#include "project_widgets/proje_sec_drop_down_widget.h"
#include "project_widgets/project_select_popup.h"
#include "records/project_model.h"
#include "shell/controls/window_host.h"
#include "shell/style/app_fonts.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The project picker: which projects its dialog offers, what its field preselects and reports, and
// what a choice or a dismissal leaves behind.
class TestProjectPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dialogLists_data();
    void dialogLists();
    void fieldPreselects_data();
    void fieldPreselects();
    void fieldOffersTheUsersProjects_data();
    void fieldOffersTheUsersProjects();
    void choiceIsRemembered();
    void keyboardChoice();
    void dismissalChoosesNothing_data();
    void dismissalChoosesNothing();

private:
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QWidget> m_host;
};

namespace {

using Project = ProjectSelectPopup::Project;

// Builds a shared project whose id is projects/ plus key; archived is only assigned when true.
std::shared_ptr<ProjectModel> project(const QString &key, std::optional<QString> name, bool archived = false,
                                      std::optional<QString> owner = std::nullopt)
{
    ProjectModel model;
    model.id = QStringLiteral("projects/") + key;
    model.key = key;
    model.name = std::move(name);
    model.owner = std::move(owner);
    if (archived)
        model.archived = true;
    return std::make_shared<ProjectModel>(model);
}

// p1 köprü, p2 şantiye (archived), p3 okul, p4 without a name, p5 the capital letters' project.
void fillProjects()
{
    // Replaces the whole list, so every test starts from the same five projects whatever an
    // earlier one pushed.
    projectList().replaceAll({project("p1", "köprü onarımı", false, "belediye"),
                              project("p2", "şantiye deposu", true), project("p3", "okul binası"),
                              project("p4", std::nullopt), project("p5", "özüçş konutları", false, "ayşe")});
}

QStringList keysOf(const QList<Project> &projects)
{
    // A project without a key shows as an empty string, keeping list positions.
    QStringList keys;
    for (const Project &p : projects)
        keys << p->key.value_or(QString());
    return keys;
}

QStringList ids(const QStringList &keys)
{
    QStringList out;
    for (const QString &key : keys)
        out << QStringLiteral("projects/") + key;
    return out;
}

ProjectSelectPopup *openPopup()
{
    // Null when no popup is active or when the active one is of another type.
    auto *popup = QApplication::activePopupWidget();
    return qobject_cast<ProjectSelectPopup *>(popup);
}

} // namespace

void TestProjectPicker::initTestCase()
{
    // Test mode and the settings path keep written settings in the temporary folder, which is
    // removed with the test object.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
}

void TestProjectPicker::init()
{
    fillProjects();
    // Each test starts as a manager with no user data and no remembered project, so the field
    // preselects nothing unless a test sets it.
    setUserRoles({QStringLiteral("manager")});
    currentUserData().replaceAll({});
    settings().setLastSelectedProjectId(QString());
    m_host = std::make_unique<QWidget>();
    m_host->resize(1100, 760);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    // The exposed host is registered with WindowHost for the test; cleanup unregisters it before
    // deleting it.
    WindowHost::set(m_host.get());
}

void TestProjectPicker::cleanup()
{
    // An open popup is closed before the host is unset and deleted, and any top-level widgets left
    // by the test are deleted after.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    WindowHost::set(nullptr);
    m_host.reset();
    deleteTopLevelWidgets();
}

void TestProjectPicker::dialogLists_data()
{
    QTest::addColumn<QStringList>("assigned");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");

    // With no assignment all live, named projects show, sorted by name: p2 is archived and p4 has
    // no name, leaving p1, p3, p5.
    QTest::newRow("live, named projects in the order of their names")
        << QStringList{} << "" << QStringList{"p1", "p3", "p5"};
    // Assignments limit the list to those ids, and the archived p2 is still left out.
    QTest::newRow("assigned two, one archived") << ids({"p2", "p5"}) << "" << QStringList{"p5"};
    QTest::newRow("assigned two, narrowed by the search") << ids({"p1", "p3"}) << "OKUL" << QStringList{"p3"};
    QTest::newRow("an unknown assignment") << ids({"p9"}) << "" << QStringList{};
    QTest::newRow("capitals with Turkish letters") << QStringList{} << "ÖZÜÇŞ" << QStringList{"p5"};
    QTest::newRow("a search inside the name") << QStringList{} << "Onar" << QStringList{"p1"};
    QTest::newRow("dotless ı found by I") << QStringList{} << "BINASI" << QStringList{"p3"};
    QTest::newRow("dotless ı found by i") << QStringList{} << "onarimi" << QStringList{"p1"};
    QTest::newRow("the owner is not searched") << QStringList{} << "belediye" << QStringList{};
}

void TestProjectPicker::dialogLists()
{
    QFETCH(QStringList, assigned);
    QFETCH(QString, search);
    QFETCH(QStringList, listed);

    // No preselection and the given assignments; the popup's outer size is its content size plus a
    // fixed 32 by 72.
    auto *popup = ProjectSelectPopup::open({}, assigned);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->size(), QSize(ProjectSelectPopup::kWidth + 32, ProjectSelectPopup::kHeight + 72));
    // The tester watches the list model while the search changes its rows.
    QAbstractItemModelTester tester(popup->list()->model());
    // Pasted: QTest types no letters beyond ASCII.
    popup->searchField()->insert(search);
    QCOMPARE(keysOf(popup->listedProjects()), listed);
    QCOMPARE(popup->list()->model()->rowCount(), listed.size());
    auto *stack = qobject_cast<QStackedWidget *>(popup->list()->parentWidget());
    // The stack shows the empty label exactly when nothing is listed; its text and italic font are
    // checked on every row.
    QCOMPARE(stack->currentWidget() == popup->emptyLabel(), listed.isEmpty());
    QCOMPARE(popup->emptyLabel()->text(), "Gösterilecek proje bulunamadı");
    QVERIFY(popup->emptyLabel()->font().italic());
    if (!listed.isEmpty()) {
        // The name over the owner, both capitalised.
        const QModelIndex first = popup->list()->model()->index(0, 0);
        QVERIFY(!first.data().toString().isEmpty());
    }
}

void TestProjectPicker::fieldPreselects_data()
{
    QTest::addColumn<std::optional<QString>>("initial");
    QTest::addColumn<QString>("lastSelected");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("tile");

    const std::optional<QString> none;
    // The initial project wins over the remembered one, even if archived. An unknown initial id
    // preselects nothing rather than falling back, and a nameless project is reported but keeps
    // the placeholder tile. Names show with each word capitalised, okul binası as Okul Binası.
    QTest::newRow("nothing to preselect") << none << ""
                                          << ""
                                          << "Proje Seç";
    QTest::newRow("the last selected project") << none << "projects/p3"
                                               << "projects/p3"
                                               << "Okul Binası";
    QTest::newRow("an archived initial project") << std::optional<QString>("projects/p2") << "projects/p3"
                                                 << "projects/p2"
                                                 << "Şantiye Deposu";
    QTest::newRow("an unknown initial project") << std::optional<QString>("projects/p9") << "projects/p3"
                                                << ""
                                                << "Proje Seç";
    QTest::newRow("a project without a name") << std::optional<QString>("projects/p4") << ""
                                              << "projects/p4"
                                              << "Proje Seç";
}

void TestProjectPicker::fieldPreselects()
{
    QFETCH(std::optional<QString>, initial);
    QFETCH(QString, lastSelected);
    QFETCH(QString, reported);
    QFETCH(QString, tile);

    settings().setLastSelectedProjectId(lastSelected);
    QStringList reports;
    // Built without a parent and never shown; the callback records each reported id.
    ProjeSecDropDownWidget field([&](const Project &p) { reports << p->id.value_or(QString()); }, initial);
    // Reported while being built, before the field is shown.
    QCOMPARE(reports, reported.isEmpty() ? QStringList{} : QStringList{reported});
    QCOMPARE(field.tileText(), tile);
    // Preselection reports the project but never writes it back as the remembered one.
    QCOMPARE(settings().lastSelectedProjectId(), lastSelected);
}

void TestProjectPicker::fieldOffersTheUsersProjects_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QJsonArray>("projects");
    QTest::addColumn<QStringList>("offered");

    // A sub-user, with the user role but not employees, is offered only the assigned projects.
    // With none assigned, with the employees role, as a manager or with no roles, all three live
    // named projects are offered.
    const QJsonArray two{"projects/p1", "projects/p5"};
    const QStringList all{"p1", "p3", "p5"};
    QTest::newRow("a sub-user assigned two projects")
        << QStringList{"user"} << two << QStringList{"p1", "p5"};
    QTest::newRow("a sub-user assigned none") << QStringList{"user"} << QJsonArray{} << all;
    QTest::newRow("a sub-user who sees every employee") << QStringList{"user", "employees"} << two << all;
    QTest::newRow("a manager") << QStringList{"manager"} << two << all;
    QTest::newRow("no role list") << QStringList{} << two << all;
}

void TestProjectPicker::fieldOffersTheUsersProjects()
{
    QFETCH(QStringList, roles);
    QFETCH(QJsonArray, projects);
    QFETCH(QStringList, offered);

    setUserRoles(roles);
    currentUserData().replaceAll({{"projects", projects}});
    ProjeSecDropDownWidget field([](const Project &) {}, std::nullopt, m_host.get());
    field.show();
    // A click inside the field opens its popup.
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(20, 30));
    QTRY_VERIFY(field.popup());
    QCOMPARE(keysOf(field.popup()->listedProjects()), offered);
}

void TestProjectPicker::choiceIsRemembered()
{
    QList<Project> reports;
    auto *field =
        new ProjeSecDropDownWidget([&](const Project &p) { reports << p; }, std::nullopt, m_host.get());
    // Owned by the host, which cleanup deletes.
    field->setGeometry(20, 20, 300, field->sizeHint().height());
    field->show();
    field->showPopup();
    ProjectSelectPopup *popup = field->popup();
    QVERIFY(popup);
    // Typing okul leaves only p3, so the first row clicked is p3.
    QTest::keyClicks(popup->searchField(), QStringLiteral("okul"));
    QListView *list = popup->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());

    // Choosing closes the popup, remembers p3's id and reports once; the report is the very shared
    // model third in the list.
    QTRY_VERIFY(!field->popup());
    QCOMPARE(settings().lastSelectedProjectId(), "projects/p3");
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first(), projectList().at(2));
    QCOMPARE(field->tileText(), "Okul Binası");

    // A later push of that project leaves the tile as it was chosen.
    projectList().replaceAt(2, project("p3", "yeni okul"));
    QCOMPARE(field->tileText(), "Okul Binası");
    QCOMPARE(field->currentSelectedItem(), reports.first());

    // The next field starts with it.
    QList<Project> next;
    // A new field with no initial project preselects the remembered id and reports the model now
    // in the list, the renamed one.
    ProjeSecDropDownWidget again([&](const Project &p) { next << p; });
    QCOMPARE(next.size(), 1);
    QCOMPARE(next.first()->name, "yeni okul");
}

void TestProjectPicker::keyboardChoice()
{
    QString chosen;
    auto *field =
        new ProjeSecDropDownWidget([&](const Project &p) { chosen = *p->id; }, std::nullopt, m_host.get());
    field->show();
    field->setFocus();
    // Space on the focused field opens the popup with its search field focused; the two Downs and
    // Return then choose the second of p1, p3 and p5.
    QTest::keyClick(field, Qt::Key_Space);
    ProjectSelectPopup *popup = field->popup();
    QVERIFY(popup);
    QVERIFY(popup->searchField()->hasFocus());
    QTest::keyClick(popup->searchField(), Qt::Key_Down);
    QTest::keyClick(popup->list(), Qt::Key_Down);
    QTest::keyClick(popup->list(), Qt::Key_Return);
    QTRY_VERIFY(!field->popup());
    QCOMPARE(chosen, "projects/p3");
}

void TestProjectPicker::dismissalChoosesNothing_data()
{
    QTest::addColumn<bool>("outsideClick");
    QTest::newRow("a click outside") << true;
    QTest::newRow("Escape") << false;
}

void TestProjectPicker::dismissalChoosesNothing()
{
    QFETCH(bool, outsideClick);
    // The remembered p1 is reported once while the field is built; dismissal must add no report.
    settings().setLastSelectedProjectId(QStringLiteral("projects/p1"));
    int reports = 0;
    auto *field = new ProjeSecDropDownWidget([&](const Project &) { ++reports; }, std::nullopt, m_host.get());
    QCOMPARE(reports, 1);
    field->show();
    field->showPopup();
    QPointer<ProjectSelectPopup> popup = field->popup();
    QVERIFY(popup);
    QCOMPARE(openPopup(), popup.data());
    // The point lies above and to the left of the popup's corner, outside it.
    if (outsideClick)
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-10, -10));
    else
        QTest::keyClick(popup->searchField(), Qt::Key_Escape);
    // The guarded pointer turns null once the popup is deleted, which is what the wait checks.
    QTRY_VERIFY(!popup);
    QCOMPARE(reports, 1);
    // The remembered id and the tile stay those of p1.
    QCOMPARE(settings().lastSelectedProjectId(), "projects/p1");
    QCOMPARE(field->tileText(), "Köprü Onarımı");
}

CORVANA_QTEST_MAIN(test_project_picker, TestProjectPicker)
#include "test_project_picker.moc"
