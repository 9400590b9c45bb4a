#include "projects_fixture.h"

#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/project_add.h"
#include "projects/task_add.h"
#include "records/project_model.h"
#include "shell/style/theme.h"

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

// The project form, the work-item form and the project page on its tasks tab, photographed in a
// virtual X server, in the dark and the light theme.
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
