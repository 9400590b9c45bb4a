/*
 * Declares the sign-in test suite, whose test functions are spread over the source files named in
 * the grouping comments. init and cleanup give every test function its own fixture. Each slot
 * ending in _data fills the row table for the test of the same name, and QtTest runs that test
 * once per row.
 */
#pragma once

#include "sign_in_fixture.h"

#include <QObject>

#include <memory>

// Signing in and out through the real sign-in screens against the real service.
class TestSignIn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function and each data row, so no fixture state carries
    // over from one test to the next.
    void init();
    // QtTest calls this after each test function, even one that failed; destroying the fixture
    // here means two fixtures never exist at once.
    void cleanup();

    // field_check_tests.cpp
    void managerFormChecks_data();
    void managerFormChecks();
    void managerEmailEnter_data();
    void managerEmailEnter();
    void subUserFormChecksEveryField();
    void resetFormChecks_data();
    void resetFormChecks();
    void internationalPhoneNumber_data();
    void internationalPhoneNumber();

    // account_flow_tests.cpp
    void registerSignOutAndSignInAgain();
    void subUserSignsInWithCompanyId();
    void forgottenPassword_data();
    void forgottenPassword();

    // signing_in_tests.cpp
    void automaticSignInBound_data();
    void automaticSignInBound();
    void lateKeyringAnswerStillSignsIn();
    void pushDuringListLoadsIsKept();
    void endedSessionSignsOut_data();
    void endedSessionSignsOut();
    void wrongStoredCredentialsEndUnderTheAlert();
    void failedListLoadLeavesNoSession();
    void abandonedSignInIgnoresItsLateAnswer();
    void unreachableServiceShowsOneToast();
    void returningProgramSendsItsProof();
    // kept_proof_tests.cpp
    void refusedSignInKeepsTheProof_data();
    void refusedSignInKeepsTheProof();
    void resetFromHereIsCountedApart();

    // keyboard_tests.cpp
    void wrongPasswordKeepsTheKeyboard_data();
    void wrongPasswordKeepsTheKeyboard();
    void faultyFormFocusesFirstMessage_data();
    void faultyFormFocusesFirstMessage();
    void escapeRunsTheCloseAction_data();
    void escapeRunsTheCloseAction();
    void escapeOnCodeStepWaitsForTheCountdown();
    void availabilityAskedOnlyWhenWellFormed_data();
    void availabilityAskedOnlyWhenWellFormed();

    // country_picker_tests.cpp
    void countryPickerSearch_data();
    void countryPickerSearch();

    // star_tests.cpp
    void starOutline_data();
    void starOutline();

private:
    // Owned by the running test; null between cleanup and the next init.
    std::unique_ptr<SignInFixture> m_fixture;
};
