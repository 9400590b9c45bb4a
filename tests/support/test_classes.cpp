/*
 * Runs the one test class named by the first argument, or else every class in turn, and folds
 * their failures into an exit code.
 */
#include "test_classes.h"

#include <QObject>
#include <QTest>

int runTestClasses(int argc, char *argv[], std::initializer_list<QObject *> classes)
{
    if (argc > 1) {
        for (QObject *test : classes) {
            if (qstrcmp(test->metaObject()->className(), argv[1]) == 0) {
                // The program name takes the class name's place, so QTest parses the remaining
                // arguments as usual.
                argv[1] = argv[0];
                return QTest::qExec(test, argc - 1, argv + 1);
            }
        }
    }
    int failed = 0;
    for (QObject *test : classes)
        failed += QTest::qExec(test, argc, argv);
    return failed == 0 ? 0 : 1;
}
