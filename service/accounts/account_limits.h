#pragma once

#include <chrono>

// The limits of sign-in, registration and password reset. Tests shorten the windows.
struct AccountLimits
{
    // Failed sign-ins counted per account from one client address, and per client address,
    // within one window.
    int signInFailures = 10;
    std::chrono::milliseconds signInWindow = std::chrono::minutes(1);
    // After this many failures in a row from one address an account waits before its next
    // attempt from there, twice as long after each further failure, never longer than one window.
    int slowDownAfter = 5;
    std::chrono::milliseconds slowDownStep = std::chrono::seconds(1);
    // Failed sign-ins of one account from all addresses together: a looser bound, so that
    // guessing from many addresses ends too while one address cannot lock the owner out.
    int accountFailures = 100;
    std::chrono::milliseconds accountWindow = std::chrono::hours(1);

    // Reset messages per account asked for from one client address (a stranger's requests do not
    // spend the owner's), and messages of either kind per client address, within one window.
    int resetMessagesPerAccount = 3;
    int messagesPerClient = 10;
    std::chrono::milliseconds messageWindow = std::chrono::minutes(15);
    // Reset messages per account from all client addresses together, within accountResetWindow;
    // beyond, one more every freshAddressResetEvery, whoever asks. Other requests are given a share
    // of the code sent last while one is pending (see MessageCeiling), so that a stranger who asks
    // for all the messages keeps the owner from nothing.
    int accountResetMessages = 5;
    std::chrono::milliseconds accountResetWindow = std::chrono::hours(1);
    std::chrono::milliseconds freshAddressResetEvery = std::chrono::minutes(15);
    // Registration messages per phone number, from all client addresses together, within
    // registrationMessageWindow; beyond, as for resets.
    int registrationMessagesPerPhone = 3;
    std::chrono::milliseconds registrationMessageWindow = std::chrono::hours(1);

    std::chrono::milliseconds registrationCodeLifetime = std::chrono::minutes(10);
    std::chrono::milliseconds resetCodeLifetime = std::chrono::minutes(15);
    // Attempts at one code from one client address, which may try a recipient's codes only while
    // it holds one of its own (see OneTimeCode); then "code_locked" and it asks for a new one.
    int codeAttempts = 5;
    // Wrong codes one client address may give within wrongCodeWindow, at any codes of any
    // recipients; then "too_many_attempts". This bounds a stranger's guesses per address.
    int wrongCodesPerAddress = 10;
    std::chrono::milliseconds wrongCodeWindow = std::chrono::hours(24);
};
