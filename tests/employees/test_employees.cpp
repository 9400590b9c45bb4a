#include "test_employees.h"

#include "employee_fixture.h"

#include <QTest>

void TestEmployees::init()
{
    m_fixture = std::make_unique<EmployeeFixture>();
}

void TestEmployees::cleanup()
{
    m_fixture.reset();
}

QTEST_MAIN(TestEmployees)
