#include "exposure_test.h"
#include "limits_test.h"
#include "login_rules_test.h"
#include "password_reset_test.h"
#include "registration_test.h"
#include "sign_in_test.h"
#include "test_program.h"

#include <QCoreApplication>
#include <QTest>

// The account tests; each class is one group of cases. The exposure check runs last, over
// everything the others received.
CORVANA_TEST_PROGRAM(test_service_accounts)(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RegistrationTest registration;
    SignInTest signIn;
    PasswordResetTest reset;
    LoginRulesTest loginRules;
    LimitsTest limits;
    ExposureTest exposure;
    int failed = 0;
    for (QObject *test :
         std::initializer_list<QObject *>{&registration, &signIn, &reset, &loginRules, &limits, &exposure})
        failed += QTest::qExec(test, argc, argv);
    return failed == 0 ? 0 : 1;
}
