/*
 * Builds one QCoreApplication and one object of each abuse test class, then passes them all, with
 * the program's arguments, to runTestClasses.
 */
#include "code_owner_test.h"
#include "connection_abuse_test.h"
#include "input_limits_test.h"
#include "lock_out_test.h"
#include "message_abuse_test.h"
#include "push_flood_test.h"
#include "push_protocol_test.h"
#include "returning_user_test.h"
#include "session_abuse_test.h"
#include "writer_turns_test.h"

#include "test_classes.h"
#include "test_program.h"

#include <QCoreApplication>

// The service under attack at a small scale. A first argument naming a class runs that class alone.
CORVANA_TEST_PROGRAM(test_service_abuse)(int argc, char **argv)
{
    // The application is made before any test object, so every test runs with it in place.
    QCoreApplication app(argc, argv);
    ConnectionAbuseTest connections;
    SessionAbuseTest sessions;
    InputLimitsTest inputs;
    MessageAbuseTest messages;
    LockOutTest lockOuts;
    ReturningUserTest returningUsers;
    PushProtocolTest push;
    PushFloodTest pushFloods;
    WriterTurnsTest writerTurns;
    CodeOwnerTest codeOwners;
    // Each test object lives in this frame until runTestClasses returns with the program's exit
    // code.
    return runTestClasses(argc, argv,
                          {&connections, &sessions, &inputs, &messages, &lockOuts, &returningUsers, &push,
                           &pushFloods, &writerTurns, &codeOwners});
}
