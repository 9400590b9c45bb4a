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
    // How long a device's proof of a sign-in (see TokenService::issueDeviceProof) lets its next
    // sign-ins of that account go first; each success hands out a new one.
    std::chrono::seconds deviceProofLifetime = std::chrono::hours(24 * 90);

    // Reset messages per account asked for from one client address (a stranger's requests do not
    // spend the owner's), and messages of either kind per client address, within one window.
    int resetMessagesPerAccount = 3;
    int messagesPerClient = 10;
    std::chrono::milliseconds messageWindow = std::chrono::minutes(15);
    // Reset messages per account from all client addresses together, within accountResetWindow.
    // Beyond, one still goes out every freshAddressResetEvery, for an address that has not asked for
    // this account's reset within that window nor given a wrong code lately (its owner, most
    // likely): a stranger's burst keeps the owner from a new code that long at most, and keeping it
    // from them longer takes a new address each time (see MessageCeiling).
    int accountResetMessages = 5;
    std::chrono::milliseconds accountResetWindow = std::chrono::hours(1);
    std::chrono::milliseconds freshAddressResetEvery = std::chrono::minutes(15);
    // Registration messages per phone number, from all client addresses together, within
    // registrationMessageWindow; beyond, one every freshAddressResetEvery for an address new to the
    // number, as for resets, so that a stranger cannot keep the phone's owner from registering.
    int registrationMessagesPerPhone = 3;
    std::chrono::milliseconds registrationMessageWindow = std::chrono::hours(1);

    std::chrono::milliseconds registrationCodeLifetime = std::chrono::minutes(10);
    std::chrono::milliseconds resetCodeLifetime = std::chrono::minutes(15);
    // Wrong codes (reset or registration) from one client address, at any code, within
    // wrongCodeWindow; beyond, the address's codes are refused ("code_locked"), right ones too.
    int wrongCodesPerClient = 5;
    // Wrong codes at one recipient's codes (a phone number's registration, an account's resets)
    // from all addresses together within wrongCodeWindow; beyond, its codes are refused until the
    // window ends (or the operator lifts it). So strangers guess an account's six-digit reset code
    // with a chance under 1 in 10,000 a day however many addresses they have. A request that carries
    // the account's device proof is counted apart, wrongCodesPerClient a window (see CodeGuesses).
    int wrongCodesPerRecipient = 99;
    std::chrono::milliseconds wrongCodeWindow = std::chrono::hours(24);
    // An address whose last wrong code at a recipient fell in a window in which the recipient was
    // locked is refused at its codes until this long after that window, and after each try since:
    // the pool that locked it does not lock it again at the next window, and keeping its owner out
    // another day takes a new pool.
    std::chrono::milliseconds wrongCodeBar = std::chrono::hours(24 * 7);
};
