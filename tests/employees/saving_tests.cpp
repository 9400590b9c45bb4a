/*
 * Tests the employee add and edit form in the signed-in program against the real service. Requests
 * pass a proxy that records them and can hold their replies. Each test fills the form, saves it,
 * and checks two things: the request the form sent, through the recorder, and the record that
 * comes back into the program's employee list by push. initTestCase signs in once for every test.
 * cleanup returns the program to desktop, releases held replies, closes every MDI window and
 * clears the recorder, so each test counts only its own requests. Records written outside the form
 * go through a separate TestClient, so they arrive by push like changes from another connection.
 */
#include "saving_tests.h"
#include "employee_fixture.h"

#include "accounts/currency_rates_form_field.h"
#include "delaying_proxy.h"
#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_add_state.h"
#include "employee_widgets/employee_form_section.h"
#include "employee_widgets/employee_photo_section.h"
#include "request_recorder.h"
#include "server/server.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/date_field.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/image_crop_dialog.h"
#include "shell/controls/pick_crop_and_upload_image.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/text_rows_field.h"
#include "shell/home/home.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "sign_in_fixture.h"
#include "test_client.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace {

using Fixture = EmployeeFixture;

// Returns the first employee in the current list with that name, or null. Tests poll it with QTRY
// to wait for a push.
std::shared_ptr<EmployeeModel> listed(const QString &name)
{
    for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value())
        if (employee->name == name)
            return employee;
    return nullptr;
}

// The same lookup, by id.
std::shared_ptr<EmployeeModel> listedById(const QString &id)
{
    for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value())
        if (employee->id == id)
            return employee;
    return nullptr;
}

// Keeps only record.new requests on the employees collection, so uploads and ledger writes are not
// counted.
QList<RecordedRequest> employeeWrites(const RequestRecorder &recorder)
{
    QList<RecordedRequest> writes;
    for (const RecordedRequest &request : recorder.requests())
        if (request.action == u"record.new" && request.data.value("collection").toString() == u"employees")
            writes.append(request);
    return writes;
}

} // namespace

// Defined here rather than in the header, because the unique_ptr member needs SignInFixture to be
// a complete type where it is destroyed.
TestEmployeeSaving::TestEmployeeSaving() = default;
TestEmployeeSaving::~TestEmployeeSaving() = default;

void TestEmployeeSaving::initTestCase()
{
    m_fixture = std::make_unique<SignInFixture>();
    // Routes the program's requests through the proxy, so the recorder and holdAction see them.
    m_fixture->useProxy();
    QVERIFY(m_fixture->signInAsManager());
    // The file dialog of the photo answers with a picture of ours.
    const QString path = m_pictures.filePath(QStringLiteral("foto.png"));
    // A real image on disk for the crop dialog to open.
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(0x8D, 0x6E, 0x63));
    QVERIFY(picture.save(path));
    // The chooser ignores its parent widget and always answers with the same file.
    setImageFileChooser([path](QWidget *) { return path; });
}

void TestEmployeeSaving::cleanup()
{
    // phoneSaveSendsOnce switches to mobile; each following test must start on desktop again.
    deviceType().set(DeviceType::desktop);
    // A reply still held from one test must not reach the next.
    m_fixture->proxy().releaseAll();
    // Takes a copy, because closing windows changes the controller's list.
    const QList<ResizableWindow *> windows = mdiController().windows();
    for (ResizableWindow *window : windows)
        mdiController().closeWindow(window->key());
    // Closing may finish later, so the next test waits until every window is gone.
    QTRY_VERIFY(mdiController().windows().isEmpty());
    // employeeWrites counts from here, so a stale write would make a size check fail.
    m_fixture->recorder().clear();
}

void TestEmployeeSaving::cleanupTestCase()
{
    setImageFileChooser({});
    m_fixture.reset();
}

// Returns the service's reply object, from which the tests read "_id".
QJsonObject TestEmployeeSaving::storeDirectly(const QJsonObject &record)
{
    TestClient client(m_fixture->service().url(), m_fixture->company().token);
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
    // After fillMinimal the first phone row reads 05551112233 and the TRY rate 150, as
    // failedSaveKeepsEverything checks.
    fillMinimal(add, QStringLiteral("ali veli"));
    // The add button creates the second phone row, so rows()[1] exists.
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
    // A successful save closes the form's window.
    QTRY_VERIFY_WITH_TIMEOUT(mdiController().windows().isEmpty(), 10000);

    // The record reaches the list through the push channel only.
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("ali veli")), 10000);
    const std::shared_ptr<EmployeeModel> stored = listed(QStringLiteral("ali veli"));
    // The id and key come from the service; the form sent no "_id", as checked below.
    QVERIFY(stored->id && stored->key);
    QCOMPARE(stored->phones, (QStringList{"05551112233", "05554445566"}));
    QCOMPARE(stored->skills, (QStringList{"kaynak", "boya"}));
    // The TRY rate comes from fillMinimal and the USD rate was typed above.
    QCOMPARE(stored->hourlyRates->getValueForCurrency(QStringLiteral("TRY")), 150.0);
    QCOMPARE(stored->hourlyRates->getValueForCurrency(QStringLiteral("USD")), 20.5);
    QCOMPARE(stored->identityNumber, std::optional<QString>(QStringLiteral("12345678901")));
    QCOMPARE(stored->gender, QStringLiteral("male"));
    QCOMPARE(stored->defaultCurrency, QStringLiteral("TRY"));
    // No day was picked: neither date was invented.
    QVERIFY(!stored->birthDate);
    QVERIFY(!stored->registrationDate);
    const QList<RecordedRequest> writes = employeeWrites(m_fixture->recorder());
    // Exactly one employee write, so one click saved once.
    QCOMPARE(writes.size(), 1);
    const QJsonObject sent = writes[0].data.value("record").toObject();
    QVERIFY(!sent.contains("birth_date") && !sent.contains("registration_date") && !sent.contains("_id"));
}

// A new employee's dates: what the fields show is what the service stores, and what the editor of the
// stored employee shows again. A day left unpicked is shown as none and stored as none; a picked day
// is stored as its local midnight.
void TestEmployeeSaving::datesStoredAsShown()
{
    // A fixed clock makes the date picker open on 16 December 2026 at 09:30.
    Clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
    EmployeeAdd::open();
    EmployeeAdd *add = EmployeeFixture::topForm();
    QVERIFY(add);
    EmployeeFormSection *form = add->form();
    DateField *birth = form->birthDateField();
    DateField *start = form->startDateField();
    QCOMPARE(birth->text(), QString());
    QCOMPARE(start->text(), QString());
    QCOMPARE(birth->placeholderText(), QStringLiteral("Tarih seçilmedi"));
    fillMinimal(add, QStringLiteral("tarih kontrol"));
    // The picker opens on today; taking it stores today.
    QTest::mouseClick(start->pickerButton(), Qt::LeftButton);
    auto *picker = qobject_cast<DatePickerDialog *>(QApplication::activeModalWidget());
    QVERIFY(picker);
    // Accepting without choosing a day takes the day the picker opened on.
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QCOMPARE(start->text(), QStringLiteral("16.12.2026"));
    QCOMPARE(birth->text(), QString());
    add->grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/employee_new_dates.png"));

    QTest::mouseClick(windowSaveButton(add), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mdiController().windows().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("tarih kontrol")), 10000);
    const QString id = listed(QStringLiteral("tarih kontrol"))->id.value_or(QString());
    TestClient client(m_fixture->service().url(), m_fixture->company().token);
    QJsonObject stored;
    // Reads the raw stored JSON, so the test sees what the service holds rather than the program's
    // parsed copy.
    for (const QJsonValue &value : client.listAll("collection.list", {{"collection", "employees"}}))
        if (value.toObject().value("_id").toString() == id)
            stored = value.toObject();
    // Stored in milliseconds since the epoch at local midnight, not at the clock's 09:30.
    QCOMPARE(stored.value("registration_date").toInteger(),
             QDateTime(QDate(2026, 12, 16), QTime(0, 0)).toMSecsSinceEpoch());
    // Either an absent or a null birth date counts as none; on failure the message prints the
    // stored record.
    QVERIFY2(!stored.contains("birth_date") || stored.value("birth_date").isNull(),
             qPrintable(QJsonDocument(stored).toJson(QJsonDocument::Compact)));

    // The editor of the stored employee shows the same.
    EmployeeAdd *edit = EmployeeFixture::openForm(listedById(id));
    QVERIFY(edit);
    QCOMPARE(edit->form()->startDateField()->text(), QStringLiteral("16.12.2026"));
    QCOMPARE(edit->form()->birthDateField()->text(), QString());
    // Puts back the real clock for later tests.
    Clock::reset();
}

void TestEmployeeSaving::photoTapCropsAndUploads()
{
    EmployeeAdd::open();
    EmployeeAdd *add = EmployeeFixture::topForm();
    fillMinimal(add, QStringLiteral("foto yeni"));
    // Tapping the avatar asks the chooser, which answers with foto.png, then opens the crop
    // dialog.
    QTest::mouseClick(add->photoSection()->avatar(), Qt::LeftButton);
    QPointer<ImageCropDialog> dialog;
    // The assignment sits inside the QTRY, so it repeats until a crop dialog is the active modal
    // widget.
    QTRY_VERIFY((dialog = qobject_cast<ImageCropDialog *>(QApplication::activeModalWidget())));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    // The dialog is deleted once the upload ends, which nulls the QPointer.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 20000);
    // The draft now holds the location the upload returned.
    const QString location = add->state().employeeDraft().image.value_or(QString());
    QVERIFY(!location.isEmpty());
    // The crop went into the employees' picture folder.
    bool uploaded = false;
    // Searches every recorded request for an upload into /employee_images.
    for (const RecordedRequest &request : m_fixture->recorder().requests())
        uploaded = uploaded || (request.action == u"fs.base64" &&
                                request.data.value("directory").toString() == u"/employee_images");
    QVERIFY(uploaded);
    QTRY_VERIFY_WITH_TIMEOUT(!add->photoSection()->isLoading(), 10000);
    QVERIFY(!add->photoSection()->hasFailed());
    // The delete button appears once the picture has loaded.
    QTRY_VERIFY(add->photoSection()->deleteButton()->isVisible());

    QTest::mouseClick(windowSaveButton(add), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("foto yeni")), 10000);
    // The stored record carries the uploaded location unchanged.
    QCOMPARE(listed(QStringLiteral("foto yeni"))->image, std::optional<QString>(location));
}

void TestEmployeeSaving::editRemovingPhotoStoresNoImage()
{
    // Stored with an image, so the editor opens with a photo and its delete button.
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
    // A removed image may come back as absent or as empty; value_or treats both as empty.
    QTRY_VERIFY_WITH_TIMEOUT(listedById(id)->image.value_or(QString()).isEmpty(), 10000);
    // The key is left out of the write altogether, not sent as an empty string.
    QVERIFY(!employeeWrites(m_fixture->recorder()).last().data.value("record").toObject().contains("image"));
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
    TestClient client(m_fixture->service().url(), m_fixture->company().token);
    // A 250 TRY entry from the main account to the employee, booked by the service, which then
    // changes his balance and pushes it.
    const TestClient::Reply booked = client.run(
        QStringLiteral("record.new"),
        {{"collection", "ledger"},
         {"record",
          QJsonObject{{"_from", "accounts/main"}, {"_to", id}, {"value", 250}, {"currency", "TRY"}}},
         {"date", QJsonArray{QDateTime::currentMSecsSinceEpoch()}}});
    QVERIFY(!booked.object().contains("error"));
    // Waits for the pushed, nonzero balance.
    QTRY_VERIFY_WITH_TIMEOUT(
        listedById(id)->balance && listedById(id)->balance->getValueForCurrency("TRY") != 0, 10000);
    const double balance = listedById(id)->balance->getValueForCurrency(QStringLiteral("TRY"));
    // The editor's draft still has the balance it was opened with.
    QCOMPARE(add->state().employeeDraft().balance->getValueForCurrency(QStringLiteral("TRY")), 0.0);

    Fixture::type(add->form()->addressField()->edit(), QStringLiteral("Ankara"));
    QTest::mouseClick(windowSaveButton(add), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(listedById(id)->address == QStringLiteral("Ankara"), 10000);
    // After an address-only edit, the balance is still the service's, so the draft's zero was not
    // written over it.
    QCOMPARE(listedById(id)->balance->getValueForCurrency(QStringLiteral("TRY")), balance);
}

void TestEmployeeSaving::phoneSaveSendsOnce()
{
    // On mobile the form opens inside home instead of as an MDI window.
    deviceType().set(DeviceType::mobile);
    EmployeeAdd::open();
    Home *home = m_fixture->home();
    EmployeeAdd *add = nullptr;
    QTRY_VERIFY((add = home->findChild<EmployeeAdd *>()) && add->isVisible());
    QVERIFY(mdiController().windows().isEmpty());
    // One save control: the form's own title bar icon, no window button.
    QVERIFY(add->phoneSaveButton() && add->phoneSaveButton()->isVisible());
    // No window save button exists around the form.
    QVERIFY(!add->parentWidget()->findChild<CustomSaveButton *>());
    fillMinimal(add, QStringLiteral("telefon kişi"));
    // Holds the first save's reply, so the second click lands while the first save is in flight.
    m_fixture->proxy().holdAction(QStringLiteral("record.new"));
    QTest::mouseClick(add->phoneSaveButton(), Qt::LeftButton);
    QTest::mouseClick(add->phoneSaveButton(), Qt::LeftButton);
    // Only one request reached the proxy.
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 1);
    // The button is disabled while a save is running.
    QVERIFY(!add->phoneSaveButton()->isEnabled());
    // Gives a late second request time to show before counting.
    QTest::qWait(200);
    QCOMPARE(employeeWrites(m_fixture->recorder()).size(), 1);
    QPointer<EmployeeAdd> page(add);
    m_fixture->proxy().releaseAll();
    // The page may be deleted or only hidden once the save ends.
    QTRY_VERIFY_WITH_TIMEOUT(!page || !page->isVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("telefon kişi")), 10000);
}

void TestEmployeeSaving::failedSaveKeepsEverything()
{
    EmployeeAdd::open();
    EmployeeAdd *add = EmployeeFixture::topForm();
    fillMinimal(add, QStringLiteral("kayıp kişi"));
    Fixture::type(add->form()->emailField()->edit(), QStringLiteral("a@b.com"));
    // The service is gone: the program's requests find nobody listening on its port.
    QTcpServer vacated;
    QVERIFY(vacated.listen(QHostAddress::LocalHost));
    const quint16 port = vacated.serverPort();
    vacated.close();
    QString error;
    // fromUrl returns an optional that is dereferenced here; the URL is fixed and well formed.
    Server::setServiceAddress(
        *ServiceAddress::fromUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), &error));

    CustomSaveButton *save = windowSaveButton(add);
    QTest::mouseClick(save, Qt::LeftButton);
    // Waits until the failed save ends.
    QTRY_VERIFY_WITH_TIMEOUT(!add->state().isSaving().value(), 10000);
    // The window stays open, so nothing typed is lost.
    QCOMPARE(mdiController().windows().size(), 1);
    QVERIFY(save->isEnabled());
    QVERIFY(!save->isSpinnerShown());
    QCOMPARE(add->form()->nameField()->text(), QStringLiteral("kayıp kişi"));
    QCOMPARE(add->form()->emailField()->text(), QStringLiteral("a@b.com"));
    QCOMPARE(add->form()->phoneRows()->rows()[0]->text(), QStringLiteral("05551112233"));
    QCOMPARE(add->form()->ratesField()->input(QStringLiteral("TRY"))->text(), QStringLiteral("150"));
    // The failure shows as an error toast.
    const QList<ToastCard *> toasts = ToastLayer::forHost(m_fixture->root())->toasts();
    QVERIFY(!toasts.isEmpty());
    QCOMPARE(toasts.last()->kind(), ToastCard::Kind::Error);
}
