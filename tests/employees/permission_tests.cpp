/*
 * Checks that a sub-user's permission keys decide whether the employees page is offered and
 * whether its add form can store a record. The first test signs in with the personnel key, fills
 * the form, saves it, and waits for the new employee to appear in the shared employee list. The
 * second signs in without that key, checks the page is not offered, and sends a direct create
 * request that the service must refuse. cleanup closes the open MDI windows between tests.
 */
#include "permission_tests.h"

#include "accounts/currency_rates_form_field.h"
#include "employee_fixture.h"
#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_form_section.h"
#include "employees/desktop_employees.h"
#include "shell/controls/custom_save_button.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/text_rows_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "sign_in_fixture.h"
#include "utils/global_state.h"
#include "utils/user_permission.h"

#include <QTest>

namespace {

constexpr int EmployeesPage = 2;

// Scans the current employeeList() value for an exact name match; an empty list gives false.
bool isListed(const QString &name)
{
    for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value())
        if (employee->name == name)
            return true;
    return false;
}

} // namespace

void TestEmployeePermissions::cleanup()
{
    for (ResizableWindow *window : mdiController().windows())
        mdiController().closeWindow(window->key());
    // Closing may finish later, so this polls until no windows remain and the next test starts
    // clean.
    QTRY_VERIFY(mdiController().windows().isEmpty());
}

void TestEmployeePermissions::personnelKeyLetsTheFormStore()
{
    SignInFixture fixture;
    QVERIFY(fixture.signInAsSubUser({"menu_access_personnel"}));
    QVERIFY(fixture.offeredPages().contains(EmployeesPage));

    EmployeeAdd::open();
    auto *add = EmployeeFixture::topForm();
    QVERIFY(add);
    EmployeeFormSection *form = add->form();
    EmployeeFixture::type(form->nameField()->edit(), QStringLiteral("yetkili kayıt"));
    EmployeeFixture::type(form->phoneRows()->rows()[0]->edit(), QStringLiteral("05551112233"));
    EmployeeFixture::type(form->ratesField()->input(QStringLiteral("TRY")), QStringLiteral("150"));
    QTest::mouseClick(windowSaveButton(add), Qt::LeftButton);
    // Stored by the service under the sub-user's own token, and back through the push.
    QTRY_VERIFY_WITH_TIMEOUT(isListed(QStringLiteral("yetkili kayıt")), 10000);
    // A successful save closes the form window, and no toast is expected.
    QTRY_VERIFY(mdiController().windows().isEmpty());
    QVERIFY(fixture.toastMessages().isEmpty());
}

void TestEmployeePermissions::withoutPersonnelKeyPageIsNotOffered()
{
    SignInFixture fixture;
    QVERIFY(fixture.signInAsSubUser({"menu_access_projects", "employee_access_write_tallet"}));
    // The side bar is the only way to the page and its form.
    QVERIFY(!fixture.offeredPages().contains(EmployeesPage));
    // The client uses the signed-in sub-user's session token, so the refusal comes from the
    // service itself and not from the hidden side bar.
    TestClient asSubUser(fixture.service().url(), sessionToken().toUtf8());
    QCOMPARE(
        asSubUser.run("record.new", {{"collection", "employees"}, {"record", QJsonObject{{"name", "x"}}}})
            .errorCode(),
        "forbidden");
}
