/*
 * Gives each sign-in test a fresh fixture, destroyed once the test ends.
 */
#include "test_signin.h"
#include "test_program.h"

#include <QTest>

void TestSignIn::init()
{
    m_fixture = std::make_unique<SignInFixture>();
}

void TestSignIn::cleanup()
{
    m_fixture.reset();
}

CORVANA_QTEST_MAIN(test_signin, TestSignIn)
