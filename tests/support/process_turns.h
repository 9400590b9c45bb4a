#pragma once

#include <functional>

// What the tests and benchmarks read of their own process, and how they let the service on
// their thread work meanwhile.

// A figure of /proc/self/status in MB: "VmRSS:" the resident memory now, "VmHWM:" its peak,
// "RssAnon:" the anonymous part; 0 where the system has none.
double residentMb(const char *field = "VmRSS:");

// Turns the event loop (the service's, in a test) until done; false after timeoutMs.
bool turnUntil(const std::function<bool()> &done, int timeoutMs = 30000);
