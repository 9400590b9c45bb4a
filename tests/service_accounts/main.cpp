#include "device_proof_test.h"
#include "exposure_test.h"
#include "limits_test.h"
#include "login_rules_test.h"
#include "password_reset_test.h"
#include "password_turns_test.h"
#include "registration_test.h"
#include "sign_in_test.h"
#include "sign_in_timing_test.h"
#include "test_classes.h"
#include "test_program.h"

#include <QCoreApplication>
#include <QTest>

// The account tests; each class is one group of cases. The exposure check runs last, over
// everything the others received. A first argument naming a class runs that class alone.
CORVANA_TEST_PROGRAM(test_service_accounts)(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RegistrationTest registration;
    SignInTest signIn;
    PasswordResetTest reset;
    LoginRulesTest loginRules;
    LimitsTest limits;
    PasswordTurnsTest passwordTurns;
    SignInTimingTest signInTiming;
    DeviceProofTest deviceProofs;
    ExposureTest exposure;
    return runTestClasses(argc, argv,
                          {&registration, &signIn, &reset, &loginRules, &limits, &passwordTurns,
                           &signInTiming, &deviceProofs, &exposure});
}
