#include "form_fixture.h"
#include "program_state.h"
#include "test_client.h"
#include "test_program.h"

#include "accounts/desktop_accounts.h"
#include "accounts/desktop_accounts_state.h"
#include "contractors/contractor_profile_widget.h"
#include "contractors/desktop_contractor_project.h"
#include "contractors/desktop_contractor_project_state.h"
#include "contractors/desktop_contractors.h"
#include "contractors/desktop_contractors_state.h"
#include "contractors/desktop_project_contractor_account.h"
#include "employees/desktop_employees.h"
#include "employees/desktop_employees_state.h"
#include "projects/desktop_projects.h"
#include "projects/desktop_projects_state.h"
#include "shell/forms/profile_item.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/list_page.h"
#include "shell/navigator/list_page_state.h"
#include "shell/style/app_fonts.h"
#include "store/record_store.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// Static, so the folder exists for the whole run; `initTestCase` points INI user settings at it.
QTemporaryDir &pageNamesSettings()
{
    static QTemporaryDir folder;
    return folder;
}

// A company with an employee, an account, a contractor, a project and the contractor's link to it.
class NamesFixture : public FormFixture
{
public:
    // Ids are collection and key, as in "employees/E1". The link L1 joins project P1 and
    // contractor C1 with the description "kaba inşaat".
    NamesFixture()
        : FormFixture(
              [](TestService &service, const QString &domain) {
                  seedRecord(service, domain, "employees/E1",
                             {{"name", "ayşe demir"}, {"hourly_rates", QJsonObject{{"TRY", 100}}}});
                  seedRecord(service, domain, "accounts/A1",
                             {{"name", "banka"}, {"default_currency", "TRY"}});
                  seedRecord(service, domain, "contractors/C1", {{"name", "usta yapı"}});
                  seedRecord(service, domain, "projects/P1",
                             {{"name", "merkez bina"}, {"owner", "belediye"}, {"default_currency", "TRY"}});
                  seedRecord(service, domain, "project_contractors/L1",
                             {{"project_id", "projects/P1"},
                              {"contractor_id", "contractors/C1"},
                              {"description", "kaba inşaat"}});
              },
              QSize(1280, 900))
    {}

    // Renames the record as another user would: the stored record, with its revision, under a new name.
    bool rename(const QString &id, const QString &name)
    {
        // Splits the id at "/": "projects/P1" gives the collection "projects" and the key "P1".
        // The transaction ends with its block, before the write. A missing record yields an empty
        // object that only gets the name. True when the reply carries no error code.
        QJsonObject record;
        {
            const std::unique_ptr<StoreTransaction> transaction = m_service->service().store().begin();
            record = transaction->get({m_domain, id.section(u'/', 0, 0), id.section(u'/', 1)})
                         .value_or(QJsonObject());
        }
        record.insert("name", name);
        TestClient client(m_service->url(), m_service->token());
        const TestClient::Reply reply =
            client.run("record.new", {{"collection", id.section(u'/', 0, 0)}, {"record", record}});
        return reply.errorCode().isEmpty();
    }
};

// The list page of a kind of record.
std::unique_ptr<ListPage> pageNamesListPage(const QString &kind, DesktopNavigatorController *&navigator)
{
    // Builds the list page for a kind and sets `navigator` to that page's own navigator; the
    // caller owns the page. Any kind other than "employees", "accounts" or "projects" builds the
    // contractors page.
    std::unique_ptr<ListPage> page;
    if (kind == "employees") {
        auto *employees = new DesktopEmployees;
        navigator = employees->state().navigator();
        page.reset(employees);
    } else if (kind == "accounts") {
        auto *accounts = new DesktopAccounts;
        navigator = accounts->state().navigator();
        page.reset(accounts);
    } else if (kind == "projects") {
        auto *projects = new DesktopProjects;
        navigator = projects->state().navigator();
        page.reset(projects);
    } else {
        auto *contractors = new DesktopContractors;
        navigator = contractors->state().navigator();
        page.reset(contractors);
    }
    return page;
}

// Scans column 0 for the id stored under `ListPage::IdRole`. Returns -1 while the list does not
// yet hold the record, which the callers' QTRY waits rely on.
int pageNamesRowOf(ListPage &page, const QString &id)
{
    const QAbstractItemModel *model = page.listView()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(ListPage::IdRole).toString() == id)
            return row;
    }
    return -1;
}

// Crumb buttons are found by object name, "crumb_0" for the first. Returns an empty string when no
// such button exists.
QString pageNamesCrumb(const QWidget *page, int index)
{
    const auto *button = page->findChild<QPushButton *>(QStringLiteral("crumb_%1").arg(index));
    return button ? button->text() : QString();
}

} // namespace

// The name of a record on the pages that show it follows the record's pushes, without opening the
// page again.
class TestRecordPageNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, pageNamesSettings().path());
        AppFonts::load();
    }
    // Program state is reset around each test, and each test builds its own fixture.
    void init() { resetProgramState(); }
    void cleanup() { resetProgramState(); }

    void recordPageHeaderFollowsARename_data();
    void recordPageHeaderFollowsARename();
    void contractorAndLinkPagesFollowRenames();
};

void TestRecordPageNames::recordPageHeaderFollowsARename_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("before");
    // The rows store lower-case names; the expected page names capitalise each word's first
    // letter, with Turkish letters: "usta inşaat" shows as "Usta İnşaat".
    QTest::addColumn<QString>("name"); // as stored
    QTest::addColumn<QString>("after");
    QTest::newRow("account") << "accounts"
                             << "accounts/A1"
                             << "Banka"
                             << "yeni banka"
                             << "Yeni Banka";
    QTest::newRow("employee") << "employees"
                              << "employees/E1"
                              << "Ayşe Demir"
                              << "ayşe kaya"
                              << "Ayşe Kaya";
    QTest::newRow("project") << "projects"
                             << "projects/P1"
                             << "Merkez Bina"
                             << "yeni bina"
                             << "Yeni Bina";
    QTest::newRow("contractor") << "contractors"
                                << "contractors/C1"
                                << "Usta Yapı"
                                << "usta inşaat"
                                << "Usta İnşaat";
}

void TestRecordPageNames::recordPageHeaderFollowsARename()
{
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(QString, after);
    // Lives for the whole test, so the service keeps answering and pushing.
    NamesFixture fixture;
    DesktopNavigatorController *navigator = nullptr;
    const std::unique_ptr<ListPage> page = pageNamesListPage(kind, navigator);
    page->resize(1280, 800);
    page->show();
    // The list fills asynchronously, so the test waits for the row before opening it.
    QTRY_VERIFY(pageNamesRowOf(*page, id) >= 0);
    page->openRow(pageNamesRowOf(*page, id));
    QCOMPARE(navigator->pages().size(), 1);
    QCOMPARE(navigator->pages().value().first().title, before);
    QTRY_COMPARE(pageNamesCrumb(page.get(), 0), before);
    // Noted so that, after the rename, the test can show that the same widget is still the page
    // shown.
    const QPointer<QWidget> opened = navigator->pages().value().first().page;

    QVERIFY(fixture.rename(id, name));
    QTRY_COMPARE(navigator->pages().value().first().title, after);
    QTRY_COMPARE(pageNamesCrumb(page.get(), 0), after);
    QCOMPARE(navigator->pages().value().first().page.data(), opened.data()); // not opened again
}

// The contractor's page shows the contractor's new name in its panel; the page of a link opened from
// it, named after the project, takes the project's new name in the header and the panel.
void TestRecordPageNames::contractorAndLinkPagesFollowRenames()
{
    NamesFixture fixture;
    const std::unique_ptr<DesktopContractors> contractors(new DesktopContractors);
    DesktopNavigatorController *navigator = contractors->state().navigator();
    contractors->resize(1280, 800);
    contractors->show();
    QTRY_VERIFY(pageNamesRowOf(*contractors, "contractors/C1") >= 0);
    contractors->openRow(pageNamesRowOf(*contractors, "contractors/C1"));
    auto *contractorPage = qobject_cast<DesktopContractorProject *>(navigator->pages().value().first().page);
    QVERIFY(contractorPage);
    // Waits for the contractor's page to finish loading before reading its name label.
    QTRY_VERIFY(!contractorPage->state().loading().value());
    QCOMPARE(contractorPage->profile()->nameLabel()->text(), QStringLiteral("Usta Yapı"));
    QVERIFY(fixture.rename("contractors/C1", "usta inşaat"));
    QTRY_COMPARE(contractorPage->profile()->nameLabel()->text(), QStringLiteral("Usta İnşaat"));

    // Opens the first link, which is named after the project, as a second page on the navigator.
    contractorPage->openLink(0);
    QCOMPARE(navigator->pages().size(), 2);
    QCOMPARE(navigator->pages().value().at(1).title, QStringLiteral("Merkez Bina"));
    auto *linkPage = qobject_cast<DesktopProjectContractorAccount *>(navigator->pages().value().at(1).page);
    QVERIFY(linkPage);
    QVERIFY(fixture.rename("projects/P1", "yeni bina"));
    QTRY_COMPARE(navigator->pages().value().at(1).title, QStringLiteral("Yeni Bina"));
    // The second crumb, index 1, belongs to the link page; it must follow the project's rename
    // too.
    QTRY_COMPARE(pageNamesCrumb(contractors.get(), 1), QStringLiteral("Yeni Bina"));
    QTRY_COMPARE(linkPage->profile()->row(ContractorProfileWidget::Project)->valueText(),
                 QStringLiteral("Yeni Bina"));
    // The contractor's page keeps its own renamed title after the project's rename.
    QCOMPARE(navigator->pages().value().first().title, QStringLiteral("Usta İnşaat"));
}

CORVANA_QTEST_MAIN(test_record_page_names, TestRecordPageNames)
#include "test_record_page_names.moc"
