#include "test_shell.h"

void TestShell::init()
{
    m_fixture = std::make_unique<ShellFixture>();
}

void TestShell::cleanup()
{
    m_fixture.reset();
}

QTEST_MAIN(TestShell)
