#include "test_dashboard.h"

#include <QTest>

void TestDashboard::init()
{
    m_fixture = std::make_unique<SignInFixture>();
}

void TestDashboard::cleanup()
{
    m_fixture.reset();
}

QTEST_MAIN(TestDashboard)
