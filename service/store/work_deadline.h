#pragma once

#include <chrono>
#include <functional>

// The deadline of the request a worker thread runs, for the work inside it that waits (a lock of
// a shared database) or runs long (a large write). A request answered "internal" at its deadline
// commits nothing, so what it still does is wasted, and on SQLite it would go on holding the one
// writer every company shares: the stores' reads and writes ask check() and end the work there.
//
//   const WorkDeadline::Scope scope(deadline, [&call] { return call.isAnswered(); });
//   … transaction->get(…);   // throws WorkDeadline::Passed once the request has been answered
namespace WorkDeadline {

using Clock = std::chrono::steady_clock;

// Thrown by check() once the thread's request has been answered at its deadline. Not a
// std::exception, so that nothing on the way takes it for a failure of its own.
struct Passed
{
};

// Sets the deadline of the thread's request while it lives (not nested).
class Scope
{
public:
    // answered: whether the request has been answered meanwhile (called from this thread).
    Scope(Clock::time_point deadline, std::function<bool()> answered);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

// Whether the thread runs a request's work (inside a Scope).
bool active();
// Throws Passed when the thread's request has been answered; nothing outside a Scope.
void check();
// Whether the thread's request is past its deadline; false outside a Scope.
bool passed();
// The time left until the deadline (at least 1 ms); a day outside a Scope.
std::chrono::milliseconds remaining();

} // namespace WorkDeadline
