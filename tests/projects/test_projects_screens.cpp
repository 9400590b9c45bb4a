#include "projects_fixture.h"

#include "projects/desktop_projects.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/desktop_projects_state.h"
#include "projects/project_add.h"
#include "projects/project_contractor_add_dialog.h"
#include "projects/project_contractors_widget.h"
#include "projects/task_add.h"
#include "records/project_model.h"
#include "server/balance_update.h"
#include "shell/style/theme.h"

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

// The project form, the work-item form, the project page on its tasks, money and contractors tabs
// (with the add-contractor dialog) and the projects page, photographed in a virtual X server, in the
// dark and the light theme.
class TestProjectsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

namespace {

void grab(const QWidget *widget, const QString &name)
{
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage();
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    QVERIFY(image.save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name));
}

} // namespace

void TestProjectsScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestProjectsScreens::screens()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    ProjectsFixture fixture;
    // After the sign-in, which applies the stored settings' theme.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);

    QJsonObject stored = fixture.write("projects", {{"name", "köprü onarımı"},
                                                    {"owner", "ahmet yılmaz"},
                                                    {"email", "info@koprü.com"},
                                                    {"phones", QJsonArray{"05551234567", "02121234567"}},
                                                    {"default_currency", "EUR"},
                                                    {"description", "sakarya, 2. etap"},
                                                    {"tax_office", "kadıköy"},
                                                    {"tax_number", "1234567890"}});
    const auto project = std::make_shared<ProjectModel>(ProjectModel::fromJson(stored));
    const QString p = *project->id;
    fixture.write("task", {{"project_id", p},
                           {"type", "project"},
                           {"name", "kaba sıva"},
                           {"description", "salon ve mutfak duvarları"},
                           {"unit_name", "m2"},
                           {"unit_price", 12.5},
                           {"quantity", 40.0},
                           {"amount", 500.0}});
    fixture.write("task", {{"project_id", p},
                           {"type", "project"},
                           {"name", "beton dökümü"},
                           {"unit_name", "m3"},
                           {"unit_price", 85.0},
                           {"quantity", 12.0},
                           {"amount", 1020.0}});
    fixture.write("task", {{"project_id", p},
                           {"type", "project"},
                           {"name", "demir bağlama"},
                           {"unit_name", "ton"},
                           {"unit_price", 410.0},
                           {"quantity", 3.5},
                           {"amount", 1435.0}});

    // Money movements: two expenses, a payment, and a contractor's link with a work item and a payment.
    fixture.write("accounts", {{"_id", "accounts/main"}, {"name", "ana kasa"}, {"default_currency", "TRY"}});
    const auto ledger = [&](const QString &from, const QString &to, double value, const QJsonArray &tags,
                            double date, const QJsonObject &links = {}) {
        QJsonObject record = links;
        record.insert("_from", from);
        record.insert("_to", to);
        record.insert("value", value);
        record.insert("currency", "EUR");
        record.insert("project_link_id", p);
        record.insert("description", "hakediş ödemesi");
        record.insert("tags", tags);
        fixture.write("ledger", record, {{"date", QJsonArray{date}}});
    };
    ledger("accounts/main", p, 1250.0, {"expense", "yakit"}, 1778000000000.0);
    ledger("accounts/main", p, 86.4, {"expense", "yemek"}, 1778400000000.0);
    ledger("accounts/main", p, 40.0, {"expense", "kira"}, 1777000000000.0);
    ledger(p, "accounts/main", 15000.0, {"payment"}, 1778200000000.0);
    const QString contractor =
        fixture.write("contractors", {{"name", "demir usta"}, {"default_currency", "EUR"}})
            .value("_id")
            .toString();
    fixture.write("contractors", {{"name", "beton ustası"}, {"default_currency", "EUR"}});
    const QString link =
        fixture
            .write("project_contractors",
                   {{"project_id", p}, {"contractor_id", contractor}, {"description", "kaba sıva"}})
            .value("_id")
            .toString();
    fixture.write("task", {{"project_id", p},
                           {"type", "contractor"},
                           {"contractor_id", contractor},
                           {"project_contractor_id", link},
                           {"name", "kaba sıva"},
                           {"quantity", 1.0},
                           {"unit_price", 5000.0},
                           {"amount", 5000.0}});
    ledger("accounts/main", link, 1200.0, {"payment"}, 1778300000000.0,
           {{"contractor_link_id", contractor}, {"project_contractor_link_id", link}});
    QFuture<void> balanced = updateBalances(contractor, link, p);
    QTRY_VERIFY(balanced.isFinished());

    {
        // The page in a window of its own, as wide as a desktop's.
        QWidget window;
        window.setGeometry(0, 0, 1400, 860);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new DesktopProjectsAccount(project, nullptr);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        page->state().selectedTab().set("tasks");
        QTRY_VERIFY(!page->state().loading().value());
        QTRY_COMPARE(page->state().tasks().size(), 3);
        QTest::qWait(900); // after the push highlight
        grab(&window, "project_account_tasks" + suffix);
        for (const char *tab : {"expenses", "payments", "contractors"}) {
            page->state().selectedTab().set(tab);
            QTest::qWait(300);
            grab(&window, QStringLiteral("project_account_%1").arg(tab) + suffix);
        }
        auto *contractors = qobject_cast<ProjectContractorsWidget *>(page->tabContent());
        QVERIFY(contractors);
        ProjectContractorAddDialog *dialog = contractors->showAddContractorDialog();
        dialog->handleSubmit(); // the checks' messages
        QTest::qWait(400);
        grab(dialog, "project_contractor_add" + suffix);
        dialog->reject();
    }

    {
        QWidget window;
        window.setGeometry(0, 0, 1400, 860);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *projects = new DesktopProjects;
        layout->addWidget(projects);
        fixture.write("projects", {{"name", "okul binası"}, {"owner", "milli eğitim"}, {"archived", true}});
        fixture.write("projects", {{"name", "a blok konut"}, {"owner", "yıldız inşaat"}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(1200); // after the push highlight
        grab(&window, "projects_page" + suffix);
        projects->state().filter().set("inactive");
        QTest::qWait(200);
        grab(&window, "projects_page_passive" + suffix);
    }

    fixture.host()->window()->setGeometry(0, 0, 1280, 900);
    ProjectAdd::open(project);
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "project_add" + suffix);

    TaskAdd::open({}, project);
    auto *form = fixture.topForm<TaskAdd>();
    typeText(form->nameEdit(), "kaba sıva");
    QTest::keyClicks(form->priceEdit(), "12.5");
    QTest::keyClicks(form->quantityEdit(), "4");
    form->validate();
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "task_add" + suffix);
}

QTEST_MAIN(TestProjectsScreens)
#include "test_projects_screens.moc"
