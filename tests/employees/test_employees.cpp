#include "test_employees.h"

#include "busy_save_tests.h"
#include "employee_fixture.h"
#include "permission_tests.h"
#include "saving_tests.h"
#include "test_program.h"

#include <QApplication>

#include <QTest>

void TestEmployees::init()
{
    m_fixture = std::make_unique<EmployeeFixture>();
}

void TestEmployees::cleanup()
{
    m_fixture.reset();
}

// The form and picker on their own, then the form in the signed-in program (also against a busy
// service).
CORVANA_TEST_PROGRAM(test_employees)(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEmployees offline;
    TestEmployeeSaving saving;
    int failures = QTest::qExec(&offline, argc, argv);
    failures += QTest::qExec(&saving, argc, argv);
    TestEmployeePermissions permissions;
    failures += QTest::qExec(&permissions, argc, argv);
    TestEmployeeBusySave busy;
    failures += QTest::qExec(&busy, argc, argv);
    return failures;
}
