#include "test_signin.h"

#include <QTest>

void TestSignIn::init()
{
    m_fixture = std::make_unique<SignInFixture>();
}

void TestSignIn::cleanup()
{
    m_fixture.reset();
}

QTEST_MAIN(TestSignIn)
