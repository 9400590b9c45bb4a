#pragma once

#include <QtTest/QTest>

// Several test programs share one executable per test folder, so that a build links a handful of
// executables instead of one per program. Each program keeps its own main, registered under its
// CTest name; the executable's main (test_program_main.cpp) runs the program its first argument
// names, with the remaining arguments, e.g.
//
//     build/tests/tallet/tallet_tests test_tallet_dst TestTalletDst hoursOnTheShortDay
//
// An executable that holds one program runs it without the name.

using TestProgramMain = int (*)(int argc, char **argv);

struct TestProgramRegistration
{
    TestProgramRegistration(const char *name, TestProgramMain main);
};

// CORVANA_TEST_PROGRAM(test_employees)(int argc, char **argv) { … } defines the program's main.
#define CORVANA_TEST_PROGRAM(name)                                                                           \
    static int name##_main(int, char **);                                                                    \
    static const TestProgramRegistration name##_registration(#name, name##_main);                            \
    static int name##_main

// The counterparts of QTEST_MAIN and QTEST_GUILESS_MAIN for a program of one test class.
#define CORVANA_TEST_PROGRAM_WITH(name, TestObject, ...)                                                     \
    CORVANA_TEST_PROGRAM(name)(int argc, char **argv)                                                        \
    {                                                                                                        \
        QTest::Internal::callInitMain<TestObject>();                                                         \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
#define CORVANA_QTEST_MAIN(name, TestObject) CORVANA_TEST_PROGRAM_WITH(name, TestObject, QTEST_MAIN_SETUP())
#define CORVANA_QTEST_GUILESS_MAIN(name, TestObject)                                                         \
    CORVANA_TEST_PROGRAM_WITH(name, TestObject, QTEST_QAPP_SETUP(QCoreApplication))
