/*
 * Declares the Qt Test slots for registration; init and cleanup wrap every test, so each runs on
 * its own fresh service.
 */
#pragma once

#include "test_service.h"
#include <memory>

#include <QObject>

// Registration of a company with the SMS code, availability checks and the SMS relay.
class RegistrationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registrationCreatesTheCompany();
    void managerAddressesAreUnique();
    void isUserTaken_data();
    void isUserTaken();
    void registrationNeedsTheRelayedCode();
    void badRegistrationsCreateNothing_data();
    void badRegistrationsCreateNothing();
    void relayedMessages_data();
    void relayedMessages();
    void relayedTextsComeFromTheTables_data();
    void relayedTextsComeFromTheTables();
    void shippedTablesAreAccepted_data();
    void shippedTablesAreAccepted();
    void relayWithoutOutboxIsAnError();

private:
    // Owns the current test's service; it is null between cleanup and the next init.
    std::unique_ptr<TestService> m_service;
};
