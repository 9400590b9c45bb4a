#include <QTest>
class TestShellScreens : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TestShellScreens)
#include "test_shell_screens.moc"
