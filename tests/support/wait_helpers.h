#pragma once

#include <functional>

// Waits, keeping the event loop turning, until the condition holds or `timeoutMs` has passed;
// whether it holds.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// The same without pausing between checks: the event loop handles each event as it comes. For
// loads of many requests, where the pauses would add up to most of the time.
bool waitBusyUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Points the program at a loopback port where nothing answers, as with a stopped service. The
// caller puts `Server::serviceAddress()` back afterwards.
void cutOffService();

// While it lives, the push channel opens again 100 ms after it ends (300 ms at most between
// attempts) rather than after a second or more, so a test sees a reconnection soon.
class QuickReconnection
{
public:
    QuickReconnection();
    ~QuickReconnection();
    QuickReconnection(const QuickReconnection &) = delete;
    QuickReconnection &operator=(const QuickReconnection &) = delete;
};
