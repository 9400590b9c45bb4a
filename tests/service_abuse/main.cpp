#include "connection_abuse_test.h"
#include "input_limits_test.h"
#include "message_abuse_test.h"
#include "push_protocol_test.h"
#include "session_abuse_test.h"

#include <QCoreApplication>
#include <QTest>

// The service under attack at a small scale. A first argument naming a class runs that class alone.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ConnectionAbuseTest connections;
    SessionAbuseTest sessions;
    InputLimitsTest inputs;
    MessageAbuseTest messages;
    PushProtocolTest push;
    const std::initializer_list<QObject *> all{&connections, &sessions, &inputs, &messages, &push};
    if (argc > 1) {
        for (QObject *test : all) {
            if (qstrcmp(test->metaObject()->className(), argv[1]) == 0) {
                argv[1] = argv[0];
                return QTest::qExec(test, argc - 1, argv + 1);
            }
        }
    }
    int failed = 0;
    for (QObject *test : all)
        failed += QTest::qExec(test, argc, argv);
    return failed == 0 ? 0 : 1;
}
