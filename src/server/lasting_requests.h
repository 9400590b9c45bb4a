#pragma once

#include <chrono>

class QObject;

// Requests that must reach the service although the screen that sent them may go first: a
// template saved from a form closed meanwhile, the company settings saved after their page was
// left, an archive confirmed in a dialog and the balance update after it. They run in a context of
// the program's own instead of a screen's. That context ends before the program's network manager
// does, and when the program quits, `finish` lets what is on its way end first.
namespace LastingRequests {

// The context of such requests.
QObject *context();

// Whether one of them is on its way.
bool running();

// Waits up to `limit` for the lasting requests (and those their callbacks start) to end, then drops
// whatever is still on its way. User input waits meanwhile.
void finish(std::chrono::milliseconds limit);

} // namespace LastingRequests
