/*
 * Sets up and tears down a test world for the desktop timesheet page. It uses a private settings
 * folder, an empty local store, and a TestService reached only through a DelayingProxy whose
 * traffic a RequestRecorder logs. The app is pointed at the proxy with the service's token, an MDI
 * layer is shown, and the constructor waits until the push channel is signed in. Helpers seed
 * employees and ledger entries into both the service and the global employee list, store templates
 * through the normal write path, and open the page and wait for it to go idle. The destructor
 * undoes the global state it touched.
 */
#include "write_fixture.h"

#include "sub_user.h"
#include "system_accounts.h"

#include "push/push_hub.h"
#include "records/employee_model.h"
#include "records/shift_template_model.h"
#include "server/lasting_requests.h"
#include "server/load_retry.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/mdi/resizable_window.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_document.h"
#include "tallet/shift_template_writes.h"
#include "tallet/time_select_form_state.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QJsonArray>
#include <QPointer>
#include <QSettings>
#include <QTest>

WriteFixture::WriteFixture(const std::function<void(Config &)> &adjust)
{
    // Settings are written under the fixture's own folder, so tests do not share or keep values.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    // A refused day load is tried again within a test's patience, however often it failed before.
    LoadRetry::setDelays(std::chrono::milliseconds(250), std::chrono::milliseconds(2000));
    LocalDB::instance().store().clear();
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    service = std::make_unique<TestService>(adjust);
    seedSystemAccounts(*service);
    // Every request passes through the proxy, which lets tests delay or refuse actions, and the
    // recorder logs what goes through it.
    proxy = std::make_unique<DelayingProxy>(service->url());
    recorder = std::make_unique<RequestRecorder>(*proxy);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(proxy->url(), &error));
    setSessionToken(QString::fromLatin1(service->token()));
    setCurrentUserId(service->company().userId);
    setUserRoles({});
    currentUserData().replaceAll({});
    employeeList().replaceAll({});
    // Starts from an empty template model, so storeTemplates can see when the stored value
    // changes.
    shiftTemplateItem().set(std::make_shared<ShiftTemplateModel>());
    deviceType().set(DeviceType::desktop);
    setNotifier(&snackBar);
    layer.resize(1280, 800);
    mdi.setLayer(&layer);
    installMdiController(&mdi);
    layer.show();
    // The constructor waits up to ten seconds for the channel and only warns on a timeout, so
    // later push-dependent checks may fail instead.
    startSocket();
    // Until the service has taken the channel's sign-in it pushes nothing to it.
    if (!QTest::qWaitFor(
            [this] { return service->service().pushHub().authenticatedCount(service->company().domain) > 0; },
            10000))
        qWarning("the push channel did not connect");
}

WriteFixture::~WriteFixture()
{
    // The socket stops first, so no push arrives while the global state is being emptied.
    stopSocket();
    setSessionToken(QString());
    // A template write still on its way belongs to this test's service.
    LastingRequests::finish(std::chrono::milliseconds::zero());
    setNotifier(nullptr);
    // Puts back the default retry delays that the constructor shortened.
    LoadRetry::setDelays(LoadRetry::kFirstDelay, LoadRetry::kLongestDelay);
    for (ResizableWindow *window : mdi.windows())
        delete window;
    // Guarded pointers are used because deleting one top-level widget can delete another; those
    // entries turn null and are skipped. The layer is kept because the fixture owns it.
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != &layer)
            windows.append(widget);
    for (const QPointer<QWidget> &widget : windows)
        delete widget.data();
    employeeList().replaceAll({});
    // Drops pending debounced calls that could otherwise run after their widgets are gone.
    appDebouncer().cancelAll();
    LocalDB::instance().store().clear();
}

void WriteFixture::signInAsSubUser(const QStringList &roles)
{
    actAsSubUser(*service, service->company().domain, roles);
}

QString WriteFixture::addEmployee(const QString &key, const QString &name, double tryRate, bool archived)
{
    const QString id = QStringLiteral("employees/") + key;
    QJsonObject record{{"_id", id}, {"_key", key}, {"name", name}, {"archived", archived}};
    // Only a positive tryRate gives the employee TRY rates, with the other currencies at zero;
    // zero or less leaves the employee with no rate.
    if (tryRate > 0)
        record.insert("hourly_rates",
                      QJsonObject{{"TRY", tryRate}, {"USD", 0}, {"EUR", 0}, {"PLN", 0}, {"AZN", 0}});
    service->seed(service->company().domain, record);
    // The employee is also added to the global list directly, so the page knows them without a
    // load.
    employeeList().append(std::make_shared<EmployeeModel>(EmployeeModel::fromJson(record)));
    return id;
}

QString WriteFixture::seedEntry(const QString &employeeId, qint64 dayMs, const QString &key)
{
    const QString id = QStringLiteral("ledger/") + key;
    // A 100 TRY entry from 08:00 to 12:00, tagged "tallet", counts as this employee being written
    // on that day.
    service->seed(service->company().domain, QJsonObject{{"_id", id},
                                                         {"_key", key},
                                                         {"_from", employeeId},
                                                         {"_to", "accounts/claims"},
                                                         {"date", dayMs},
                                                         {"value", 100},
                                                         {"currency", "TRY"},
                                                         {"start_time", "08:00"},
                                                         {"end_time", "12:00"},
                                                         {"break_time", "00:00"},
                                                         {"tags", QJsonArray{"tallet"}}});
    return id;
}

bool WriteFixture::storeTemplates(const QList<ShiftTemplateItem> &templates)
{
    const auto before = shiftTemplateItem().value();
    // The answer may come after the wait below has given up.
    const auto stored = std::make_shared<bool>(false);
    ShiftTemplateWrites::send(
        &layer,
        [templates, owner = currentUserId()](const ShiftTemplateModel &held) {
            ShiftTemplateModel document = held;
            // A held document with no list has not been stored yet, so it is stamped with its type
            // and owner first.
            if (!document.list) {
                document.type = QStringLiteral("shift_template");
                document.owner = owner;
            }
            document.list = templates;
            ShiftTemplateDocument::renumber(document);
            return std::optional(document);
        },
        {}, [stored] { *stored = true; });
    // Succeeds only if the write's callback ran, the shared template value changed, and no
    // template writes are left pending.
    return QTest::qWaitFor([&] { return *stored && shiftTemplateItem().value() != before; }, 10000) &&
           QTest::qWaitFor([] { return !ShiftTemplateWrites::pending(); });
}

DesktopWriteTallet *WriteFixture::page()
{
    auto *page = new DesktopWriteTallet;
    page->resize(1400, 900);
    page->show();
    // A page that fails to show gets only a warning; the idle wait still runs.
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("the page is not shown");
    waitIdle(page);
    return page;
}

bool WriteFixture::waitIdle(DesktopWriteTallet *page)
{
    // A short pause lets queued events start a load before the flags are checked, so a page that
    // is about to load is not seen as idle.
    QTest::qWait(20);
    return QTest::qWaitFor([page] { return !page->state().isLoading() && !page->state().isSaving(); }, 5000);
}

QList<QJsonObject> WriteFixture::sent(const QString &action) const
{
    QList<QJsonObject> found;
    for (const RecordedRequest &request : recorder->requests())
        if (request.action == action)
            found.append(request.data);
    return found;
}

ShiftTemplateItem templateItem(const QString &name, const QStringList &employees, const QString &start)
{
    // Starts from the default plan, so fields this helper does not set keep their default values.
    ShiftTemplateItem item = TimeSelectFormState::defaultPlan();
    item.name = name;
    item.employeeIds = employees;
    item.startTime = start;
    return item;
}
