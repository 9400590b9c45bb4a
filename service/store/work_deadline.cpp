/*
 * Holds one deadline per thread, set by a Scope and cleared when it is destroyed, whatever was set
 * before it. check throws Passed once the answered callback reports true. passed compares the
 * clock with the deadline. remaining gives the time left.
 */
#include "store/work_deadline.h"

namespace WorkDeadline {

namespace {

struct Current
{
    Clock::time_point deadline;
    std::function<bool()> answered;
    bool set = false;
};

thread_local Current current;

} // namespace

Scope::Scope(Clock::time_point deadline, std::function<bool()> answered)
{
    current = {deadline, std::move(answered), true};
}

Scope::~Scope()
{
    current = {};
}

bool active()
{
    return current.set;
}

void check()
{
    if (current.set && current.answered && current.answered())
        throw Passed();
}

bool passed()
{
    return current.set && Clock::now() >= current.deadline;
}

std::chrono::milliseconds remaining()
{
    if (!current.set)
        return std::chrono::hours(24);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(current.deadline - Clock::now());
    // A deadline already reached yields 1 ms, never zero or negative.
    return std::max(left, std::chrono::milliseconds(1));
}

} // namespace WorkDeadline
