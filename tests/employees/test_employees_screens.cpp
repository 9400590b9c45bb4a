/*
 * Captures screenshots of the employee form and picker, each as its own Qt Test slot. initTestCase
 * starts one test service for the whole run and uploads a generated picture, keeping the returned
 * location in m_photo for the tests that show a photo. Before each test, init builds a fresh
 * EmployeeFixture and resets the theme. The test then opens a form or the picker, waits in settle
 * for the animations and grabs the window's screen area under a file name. Some tests also check a
 * layout fact, such as no horizontal scroll or a shown error text.
 */
#include "employee_fixture.h"

#include "accounts/currency_rates_form_field.h"
#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_form_section.h"
#include "employee_widgets/employee_photo_section.h"
#include "employee_widgets/employee_select_pop.h"
#include "screen_capture.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/text_rows_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/theme.h"
#include "test_client.h"
#include "test_program.h"
#include "test_service.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// The employee form and picker photographed in a virtual X server, into CORVANA_SCREENSHOT_DIR.
class TestEmployeesScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void newForm_data();
    void newForm();
    void editWithPhotoAndRates();
    void messages();
    void phoneLayout();
    void picker();

private:
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<EmployeeFixture> m_fixture;
    QString m_photo;
};

namespace {

// Maps the widget's top-left corner to global coordinates and grabs that screen rectangle, so the
// capture is taken from the screen rather than rendered from the widget.
QImage grab(const QWidget *widget, const QString &name)
{
    return screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

// A small picture: a gradient with a circle, as a photo stands in.
QByteArray pictureBytes()
{
    // The second ellipse is centred at y 330 with a vertical radius of 110, so it spans y 220 to
    // 440 and is cut off by the 320-pixel bottom edge.
    QImage image(320, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 320);
    gradient.setColorAt(0, QColor(0xFF, 0xB3, 0x00));
    gradient.setColorAt(1, QColor(0x6D, 0x4C, 0x41));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(0xFF, 0xE0, 0xB2));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(160, 130), 70, 80);
    painter.drawEllipse(QPoint(160, 330), 130, 110);
    painter.end();
    // Encodes the image as PNG in memory so it can be sent as base64 in a service call.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void settle()
{
    QTest::qWait(700); // the window's pop-in and the fades
}

} // namespace

void TestEmployeesScreens::initTestCase()
{
    // The service only keeps the photo, which the form loads like any picture from the web.
    m_service = std::make_unique<TestService>();
    // Uses the service's own address and token.
    TestClient client(m_service->url(), m_service->token());
    // Creates the directory before the file is stored into it.
    client.run(QStringLiteral("fs.mkdir"), {{"directory", "/"}, {"name", "employee_images"}});
    const QByteArray picture = pictureBytes();
    // Names the file by the MD5 hex of its bytes, so the same picture always gets the same name;
    // the reply's location field is what the form later loads.
    const QJsonObject stored =
        client
            .run(QStringLiteral("fs.base64"),
                 {{"directory", "/employee_images"},
                  {"name",
                   QString::fromLatin1(QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex())},
                  {"base64", QString::fromLatin1(picture.toBase64())}})
            .object();
    m_photo = stored.value("location").toString();
    // A failed check in initTestCase stops every test in the class, so no test runs without a
    // photo location.
    QVERIFY(!m_photo.isEmpty());
}

void TestEmployeesScreens::init()
{
    m_fixture = std::make_unique<EmployeeFixture>();
    // Applies dark mode with a fixed accent colour; newForm then reapplies the theme with its own
    // row's value.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), true);
}

void TestEmployeesScreens::cleanup()
{
    m_fixture.reset();
}

void TestEmployeesScreens::newForm_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestEmployeesScreens::newForm()
{
    QFETCH(bool, dark);
    // Overrides the dark theme set in init with this row's value.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    EmployeeAdd *add = EmployeeFixture::openForm();
    settle();
    // Picks the file name from the row so the dark and light shots are kept separately.
    const QImage shot = grab(add->window(), dark ? "employee_new_dark.png" : "employee_new_light.png");
    // Nothing is cut off across: the form fits the window's width without a horizontal scroll.
    QVERIFY(add->scrollArea()->widget()->width() <= add->scrollArea()->viewport()->width());
    QVERIFY(!shot.isNull());
}

void TestEmployeesScreens::editWithPhotoAndRates()
{
    // Fills the form's sections: a photo, two phones, two skills and rates in two currencies with
    // USD as the default.
    const auto stored =
        EmployeeFixture::employee("employees/7", "zeynep kaya",
                                  {{"gender", "female"},
                                   {"image", m_photo},
                                   {"identity_number", "12345678901"},
                                   {"birth_date", qint64(641768400000)},
                                   {"phones", QJsonArray{"05551112233", "05554445566"}},
                                   {"skills", QJsonArray{"kalıp", "demir"}},
                                   {"default_currency", "USD"},
                                   {"hourly_rates", QJsonObject{{"TRY", 150}, {"USD", 20.5}}}});
    EmployeeAdd *add = EmployeeFixture::openForm(stored);
    // Waits up to ten seconds for the photo to come from the service before checking that it did
    // not fail.
    QTRY_VERIFY_WITH_TIMEOUT(!add->photoSection()->isLoading(), 10000);
    QVERIFY(!add->photoSection()->hasFailed());
    settle();
    grab(add->window(), "employee_edit_photo.png");
    // The wages further down.
    QScrollArea *scroll = add->scrollArea();
    // Scrolls the rates field into view with a 40-pixel vertical margin, so the capture shows it
    // with some room around it.
    scroll->ensureWidgetVisible(add->form()->ratesField(), 0, 40);
    settle();
    grab(add->window(), "employee_edit_rates.png");
}

void TestEmployeesScreens::messages()
{
    // Stores an employee whose identity number is 111, so typing the same number on the new form
    // repeats it.
    EmployeeFixture::setEmployees(
        {EmployeeFixture::employee("employees/1", "ali", {{"identity_number", "111"}})});
    EmployeeAdd *add = EmployeeFixture::openForm();
    EmployeeFixture::type(add->form()->identityField()->edit(), QStringLiteral("111"));
    // Adds a phone row that is left empty before saving.
    QTest::mouseClick(add->form()->phoneRows()->addButton(), Qt::LeftButton);
    add->save();
    add->scrollArea()->ensureWidgetVisible(add->form()->nameField(), 0, 40);
    settle();
    grab(add->window(), "employee_messages.png");
    add->scrollArea()->ensureWidgetVisible(add->form()->ratesField(), 0, 40);
    settle();
    grab(add->window(), "employee_messages_rates.png");
    // No rates were entered, so the rates field must show an error after saving.
    QVERIFY(!add->form()->ratesField()->errorText().isEmpty());
}

void TestEmployeesScreens::phoneLayout()
{
    // Switches to the mobile device type for this test only; the desktop type is set back at the
    // end.
    deviceType().set(DeviceType::mobile);
    const auto stored =
        EmployeeFixture::employee("employees/7", "zeynep kaya", {{"gender", "female"}, {"image", m_photo}});
    // Builds the form directly as a 390 by 800 top-level window instead of opening it through the
    // fixture; the unique_ptr destroys it when the test returns.
    auto form = std::make_unique<EmployeeAdd>(stored, MdiController::newKey());
    form->setGeometry(60, 60, 390, 800);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!form->photoSection()->isLoading(), 10000);
    settle();
    grab(form.get(), "employee_phone.png");
    QVERIFY(form->phoneSaveButton()->isVisible());
    deviceType().set(DeviceType::desktop);
}

void TestEmployeesScreens::picker()
{
    QList<std::shared_ptr<EmployeeModel>> employees;
    // Names with Turkish letters, including a dotless i at the start, exercise the list's text and
    // its order.
    const QStringList names{"ali can demir", "ayşe yılmaz", "mehmet kaya", "zeynep arslan", "ışık doğan",
                            "hasan öztürk",  "elif şahin",  "murat çelik", "fatma aydın",   "emre koç"};
    // Odd indexes are female, and only index 1 (employees/2) gets the uploaded photo.
    for (int i = 0; i < names.size(); ++i)
        employees.append(EmployeeFixture::employee(
            QStringLiteral("employees/%1").arg(i + 1), names[i],
            {{"gender", i % 2 ? "female" : "male"}, {"image", i == 1 ? m_photo : QString()}}));
    EmployeeFixture::setEmployees(employees);
    // The selection is out of order and includes employees/99, which matches none of the ten
    // stored employees.
    auto selected = std::make_shared<QStringList>(
        QStringList{"employees/2", "employees/1", "employees/5", "employees/99"});
    EmployeeSelectPop *pop = EmployeeSelectPop::open(selected, {});
    QVERIFY(QTest::qWaitForWindowExposed(pop));
    settle();
    grab(pop, "employee_picker.png");
}

CORVANA_QTEST_MAIN(test_employees_screens, TestEmployeesScreens)
#include "test_employees_screens.moc"
