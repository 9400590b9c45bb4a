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
