#pragma once

class QWidget;

// Entrance animations of the sign-in screens.
namespace Entrance {

// Keeps `widget` transparent for `delayMs`, then fades it in over `durationMs`.
void fadeIn(QWidget *widget, int delayMs, int durationMs);

} // namespace Entrance
