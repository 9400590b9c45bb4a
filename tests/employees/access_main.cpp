#include "access_tests.h"

#include <QApplication>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEmployeeAccess access;
    return QTest::qExec(&access, argc, argv);
}
