/*
 * Saves a new employee against a service whose only write worker is held longer than the
 * one-second request timeout. Each language that AppLocale lists gets its own row. The program
 * must show that language's "busy" text in a toast and keep the form with its input, and no
 * employee may be stored. initTestCase signs in with the short timeout and points the locale
 * tables at the source assets; cleanupTestCase goes back to Turkish and the default tables. Each
 * row saves a screenshot of its toast.
 */
#include "busy_save_tests.h"
#include "employee_fixture.h"

#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_add_state.h"
#include "employee_widgets/employee_form_section.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/forms/form_text_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "sign_in_fixture.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSemaphore>
#include <QTest>

namespace {

// Reads <tableFolder>/<code>.json. When the file cannot be read it returns an empty object, and
// the empty expected text then fails the QVERIFY below.
QJsonObject table(const QString &code)
{
    QFile file(AppLocale::tableFolder() + QStringLiteral("/%1.json").arg(code));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

TestEmployeeBusySave::TestEmployeeBusySave() = default;
TestEmployeeBusySave::~TestEmployeeBusySave() = default;

void TestEmployeeBusySave::initTestCase()
{
    // A request the service has not done within a second is answered "busy".
    m_fixture = std::make_unique<SignInFixture>([](Config &c) { c.requestTimeout = std::chrono::seconds(1); });
    QVERIFY(m_fixture->signInAsManager());
    AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
}

void TestEmployeeBusySave::cleanupTestCase()
{
    AppLocale::setTableFolder({});
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    lang().replaceAll({});
    m_fixture.reset();
}

void TestEmployeeBusySave::busySaveAsksToTryAgain_data()
{
    QTest::addColumn<QString>("code");
    // One data row per language code.
    for (const AppLocale::Language &language : AppLocale::languages())
        QTest::newRow(qPrintable(language.code)) << language.code;
}

void TestEmployeeBusySave::busySaveAsksToTryAgain()
{
    QFETCH(QString, code);
    const QString expected = table(code).value("busy").toString();
    QVERIFY(!expected.isEmpty());
    // A key's text as the chosen table gives it, or the Turkish default for tr_TR. Waiting until
    // the lookup returns it proves the language switch has taken effect.
    const QString probe = code == u"tr_TR" ? QStringLiteral("Ayarlar") : table(code).value("L42").toString();
    AppLocale::selectLanguage(code);
    QTRY_COMPARE(AppLocale().getLang(QStringLiteral("Ayarlar"), QStringLiteral("L42")), probe);

    EmployeeAdd::open();
    EmployeeAdd *add = EmployeeFixture::topForm();
    QVERIFY(add);
    const QString name = QStringLiteral("meşgul %1").arg(code);
    fillMinimal(add, name);
    // The service's one writer is held by other work for longer than a request may wait.
    const auto gate = std::make_shared<QSemaphore>();
    // The job waits on the semaphore for up to 20 seconds, far beyond the one-second timeout, so
    // the save's write cannot run in time.
    m_fixture->service().service().schedule(QStringLiteral("test/writer"), RequestScheduler::Group::Write,
                                            [gate](WorkerStores &) {
                                                gate->tryAcquire(1, 20000);
                                                return RequestScheduler::Step::done();
                                            });
    QTest::mouseClick(windowSaveButton(add), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->toastMessages().contains(expected), 10000);
    // The toast is a window of its own, above the program's.
    const QDir shots(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    QVERIFY(shots.mkpath(QStringLiteral(".")));
    ToastCard *toast = ToastLayer::forHost(m_fixture->root())->toasts().last();
    QVERIFY(toast->grab().save(shots.filePath(QStringLiteral("employee_busy_save_%1.png").arg(code))));
    // Releasing the gate lets the held job finish, so the service's writer is free for the checks
    // below.
    gate->release();
    QTRY_VERIFY(!add->state().isSaving().value());
    QCOMPARE(add->form()->nameField()->text(), name);

    // Nothing of it was stored.
    QTRY_COMPARE(m_fixture->service().service().pendingStoreWork(), 0);
    const QJsonArray stored =
        m_fixture->managerClient().listAll("collection.list", {{"collection", "employees"}});
    for (const QJsonValue &employee : stored)
        QVERIFY(employee["name"].toString() != name);
    // Closes the form, so the next language row opens a fresh one.
    for (ResizableWindow *window : mdiController().windows())
        mdiController().closeWindow(window->key());
    QTRY_VERIFY(mdiController().windows().isEmpty());
}
