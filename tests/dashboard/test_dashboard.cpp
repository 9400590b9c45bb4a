/*
 * Gives each test slot a fresh sign-in fixture, created before and destroyed after it.
 */
#include "test_dashboard.h"
#include "test_program.h"

#include <QTest>

void TestDashboard::init()
{
    m_fixture = std::make_unique<SignInFixture>();
}

void TestDashboard::cleanup()
{
    m_fixture.reset();
}

CORVANA_QTEST_MAIN(test_dashboard, TestDashboard)
