#include "saving_tests.h"
#include "employee_fixture.h"

#include "accounts/currency_rates_form_field.h"
#include "app/corvana.h"
#include "app/login_functions.h"
#include "delaying_proxy.h"
#include "employees/employee_add.h"
#include "employees/employee_add_state.h"
#include "employees/employee_form_section.h"
#include "employees/employee_photo_section.h"
#include "employees/form_text_field.h"
#include "employees/text_rows_field.h"
#include "registered_company.h"
#include "request_recorder.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/home/home.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "test_client.h"
#include "test_service.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QToolButton>

namespace {

using Fixture = EmployeeFixture;

// Fills what a new employee needs: a name, a phone and a wage in the default currency.
void fillMinimal(EmployeeAdd *add, const QString &name)
{
    EmployeeFormSection *form = add->form();
    Fixture::type(form->nameField()->edit(), name);
    Fixture::type(form->phoneRows()->rows()[0]->edit(), QStringLiteral("05551112233"));
    Fixture::type(form->ratesField()->input(QStringLiteral("TRY")), QStringLiteral("150"));
}

CustomSaveButton *windowSaveButton(EmployeeAdd *add)
{
    for (ResizableWindow *window : mdiController().windows())
        if (window->page() == add)
            return window->findChild<CustomSaveButton *>();
    return nullptr;
}

std::shared_ptr<EmployeeModel> listed(const QString &name)
{
    for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value())
        if (employee->name == name)
            return employee;
    return nullptr;
}

std::shared_ptr<EmployeeModel> listedById(const QString &id)
{
    for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value())
        if (employee->id == id)
            return employee;
    return nullptr;
}

QList<RecordedRequest> employeeWrites(const RequestRecorder &recorder)
{
    QList<RecordedRequest> writes;
    for (const RecordedRequest &request : recorder.requests())
        if (request.action == u"record.new" && request.data.value("collection").toString() == u"employees")
            writes.append(request);
    return writes;
}

} // namespace

TestEmployeeSaving::TestEmployeeSaving() = default;
TestEmployeeSaving::~TestEmployeeSaving() = default;

void TestEmployeeSaving::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    setNotifier(&m_snackBar);
    m_service = std::make_unique<TestService>([](Config &config) { config.outbox = true; });
    // The program talks through a recording proxy; the push channel tunnels through it.
    m_proxy = std::make_unique<DelayingProxy>(m_service->url());
    m_recorder = std::make_unique<RequestRecorder>(*m_proxy);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
    LocalDB::instance().store().clear();
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    deviceType().set(DeviceType::desktop);
    employeeList().replaceAll({});

    const auto company = RegisteredCompany::create(*m_service, QStringLiteral("patron@example.com"),
                                                   QStringLiteral("+905551234567"));
    QVERIFY(company);
    m_token = company->token;
    LocalDB::instance().setJson({{"user", company->email}, {"password", company->password}});
    LoginFunctions::install();
    m_root = std::make_unique<Corvana>();
    m_root->setGeometry(0, 0, 1280, 800);
    m_root->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Home *>(m_root->currentScreen()), 20000);
}

void TestEmployeeSaving::cleanup()
{
    deviceType().set(DeviceType::desktop);
    if (m_proxy)
        m_proxy->releaseAll();
    const QList<ResizableWindow *> windows = mdiController().windows();
    for (ResizableWindow *window : windows)
        mdiController().closeWindow(window->key());
    QTRY_VERIFY(mdiController().windows().isEmpty());
    if (m_recorder)
        m_recorder->clear();
}

void TestEmployeeSaving::cleanupTestCase()
{
    m_root.reset();
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
    stopSocket();
    setSessionToken(QString());
    bool cleared = false;
    LocalDB::instance().clear(nullptr, [&cleared] { cleared = true; });
    QTRY_VERIFY(cleared);
    setNotifier(nullptr);
    m_recorder.reset();
    m_proxy.reset();
    m_service.reset();
}

QJsonObject TestEmployeeSaving::storeDirectly(const QJsonObject &record)
{
    TestClient client(m_service->url(), m_token);
    const TestClient::Reply reply =
        client.run(QStringLiteral("record.new"), {{"collection", "employees"}, {"record", record}});
    return reply.object();
}

void TestEmployeeSaving::createdEmployeeComesBackByPush()
{
    EmployeeAdd::open();
    EmployeeAdd *add = EmployeeFixture::topForm();
    QVERIFY(add);
    EmployeeFormSection *form = add->form();
    fillMinimal(add, QStringLiteral("ali veli"));
    QTest::mouseClick(form->phoneRows()->addButton(), Qt::LeftButton);
    Fixture::type(form->phoneRows()->rows()[1]->edit(), QStringLiteral("05554445566"));
    Fixture::type(form->skillRows()->rows()[0]->edit(), QStringLiteral("kaynak"));
    QTest::mouseClick(form->skillRows()->addButton(), Qt::LeftButton);
    Fixture::type(form->skillRows()->rows()[1]->edit(), QStringLiteral("boya"));
    Fixture::type(form->ratesField()->input(QStringLiteral("USD")), QStringLiteral("20.5"));
    Fixture::type(form->identityField()->edit(), QStringLiteral("12345678901"));

    CustomSaveButton *save = windowSaveButton(add);
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mdiController().windows().isEmpty(), 10000);

    // The record reaches the list through the push channel only.
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("ali veli")), 10000);
    const std::shared_ptr<EmployeeModel> stored = listed(QStringLiteral("ali veli"));
    QVERIFY(stored->id && stored->key);
    QCOMPARE(stored->phones, (QStringList{"05551112233", "05554445566"}));
    QCOMPARE(stored->skills, (QStringList{"kaynak", "boya"}));
    QCOMPARE(stored->hourlyRates->getValueForCurrency(QStringLiteral("TRY")), 150.0);
    QCOMPARE(stored->hourlyRates->getValueForCurrency(QStringLiteral("USD")), 20.5);
    QCOMPARE(stored->identityNumber, std::optional<QString>(QStringLiteral("12345678901")));
    QCOMPARE(stored->gender, QStringLiteral("male"));
    QCOMPARE(stored->defaultCurrency, QStringLiteral("TRY"));
    // No day was picked: neither date was invented.
    QVERIFY(!stored->birthDate);
    QVERIFY(!stored->registrationDate);
    const QList<RecordedRequest> writes = employeeWrites(*m_recorder);
    QCOMPARE(writes.size(), 1);
    const QJsonObject sent = writes[0].data.value("record").toObject();
    QVERIFY(!sent.contains("birth_date") && !sent.contains("registration_date") && !sent.contains("_id"));
}

void TestEmployeeSaving::editRemovingPhotoStoresNoImage()
{
    const QJsonObject created = storeDirectly({{"name", "foto kişi"},
                                               {"image", "http://127.0.0.1:9/employee_images/a.png"},
                                               {"phones", QJsonArray{"1"}},
                                               {"hourly_rates", QJsonObject{{"TRY", 10}}}});
    const QString id = created.value("_id").toString();
    QVERIFY(!id.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(listedById(id), 10000);
    EmployeeAdd::open(listedById(id));
    EmployeeAdd *add = EmployeeFixture::topForm();
    QTRY_VERIFY(add->photoSection()->deleteButton()->isVisible());
    QTest::mouseClick(add->photoSection()->deleteButton(), Qt::LeftButton);
    QTest::mouseClick(windowSaveButton(add), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mdiController().windows().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(listedById(id)->image.value_or(QString()).isEmpty(), 10000);
    QVERIFY(!employeeWrites(*m_recorder).last().data.value("record").toObject().contains("image"));
}

void TestEmployeeSaving::editKeepsServiceBalance()
{
    const QJsonObject created = storeDirectly(
        {{"name", "bakiye kişi"}, {"phones", QJsonArray{"2"}}, {"hourly_rates", QJsonObject{{"TRY", 10}}}});
    const QString id = created.value("_id").toString();
    QTRY_VERIFY_WITH_TIMEOUT(listedById(id), 10000);
    // The editor's copy is taken before the ledger write changes the balance.
    EmployeeAdd::open(listedById(id));
    EmployeeAdd *add = EmployeeFixture::topForm();
    TestClient client(m_service->url(), m_token);
    const TestClient::Reply booked = client.run(
        QStringLiteral("record.new"),
        {{"collection", "ledger"},
         {"record",
          QJsonObject{{"_from", "accounts/main"}, {"_to", id}, {"value", 250}, {"currency", "TRY"}}},
         {"date", QJsonArray{QDateTime::currentMSecsSinceEpoch()}}});
    QVERIFY(!booked.object().contains("error"));
    QTRY_VERIFY_WITH_TIMEOUT(
        listedById(id)->balance && listedById(id)->balance->getValueForCurrency("TRY") != 0, 10000);
    const double balance = listedById(id)->balance->getValueForCurrency(QStringLiteral("TRY"));
    QCOMPARE(add->state().employeeDraft().balance->getValueForCurrency(QStringLiteral("TRY")), 0.0);

    Fixture::type(add->form()->addressField()->edit(), QStringLiteral("Ankara"));
    QTest::mouseClick(windowSaveButton(add), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(listedById(id)->address == QStringLiteral("Ankara"), 10000);
    QCOMPARE(listedById(id)->balance->getValueForCurrency(QStringLiteral("TRY")), balance);
}

void TestEmployeeSaving::phoneSaveSendsOnce()
{
    deviceType().set(DeviceType::mobile);
    EmployeeAdd::open();
    Home *home = qobject_cast<Home *>(m_root->currentScreen());
    EmployeeAdd *add = nullptr;
    QTRY_VERIFY((add = home->findChild<EmployeeAdd *>()) && add->isVisible());
    QVERIFY(mdiController().windows().isEmpty());
    // One save control: the form's own title bar icon, no window button.
    QVERIFY(add->phoneSaveButton() && add->phoneSaveButton()->isVisible());
    QVERIFY(!add->parentWidget()->findChild<CustomSaveButton *>());
    fillMinimal(add, QStringLiteral("telefon kişi"));
    m_proxy->holdAction(QStringLiteral("record.new"));
    QTest::mouseClick(add->phoneSaveButton(), Qt::LeftButton);
    QTest::mouseClick(add->phoneSaveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_proxy->heldCount(), 1);
    QVERIFY(!add->phoneSaveButton()->isEnabled());
    QTest::qWait(200);
    QCOMPARE(employeeWrites(*m_recorder).size(), 1);
    QPointer<EmployeeAdd> page(add);
    m_proxy->releaseAll();
    QTRY_VERIFY_WITH_TIMEOUT(!page || !page->isVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("telefon kişi")), 10000);
}

void TestEmployeeSaving::failedSaveKeepsEverything()
{
    EmployeeAdd::open();
    EmployeeAdd *add = EmployeeFixture::topForm();
    fillMinimal(add, QStringLiteral("kayıp kişi"));
    Fixture::type(add->form()->emailField()->edit(), QStringLiteral("a@b.com"));
    // The service stops: requests find nobody listening.
    const QUrl stopped = m_service->url();
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(stopped, &error));
    stopSocket();
    m_recorder.reset();
    m_proxy.reset();
    m_service.reset();

    CustomSaveButton *save = windowSaveButton(add);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!add->state().isSaving().value(), 10000);
    QCOMPARE(mdiController().windows().size(), 1);
    QVERIFY(save->isEnabled());
    QVERIFY(!save->isSpinnerShown());
    QCOMPARE(add->form()->nameField()->text(), QStringLiteral("kayıp kişi"));
    QCOMPARE(add->form()->emailField()->text(), QStringLiteral("a@b.com"));
    QCOMPARE(add->form()->phoneRows()->rows()[0]->text(), QStringLiteral("05551112233"));
    QCOMPARE(add->form()->ratesField()->input(QStringLiteral("TRY"))->text(), QStringLiteral("150"));
    const QList<ToastCard *> toasts = ToastLayer::forHost(m_root.get())->toasts();
    QVERIFY(!toasts.isEmpty());
    QCOMPARE(toasts.last()->kind(), ToastCard::Kind::Error);
}
