/*
 * Runs the TestEmployeeAccess cases under a QApplication, passing the command line on to QTest.
 */
#include "access_tests.h"
#include "test_program.h"

#include <QApplication>
#include <QTest>

CORVANA_TEST_PROGRAM(test_employee_access)(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEmployeeAccess access;
    return QTest::qExec(&access, argc, argv);
}
