#pragma once

class QWidget;

// The entrance of a page that has just been built: it fades in while rising from 100 pixels below
// its place, over 200 ms with an ease-out curve.
namespace PageEntrance {

constexpr int kDurationMs = 200;
constexpr int kRise = 100;

void play(QWidget *page);
// Whether the entrance of `page` is still running.
bool isRunning(const QWidget *page);

} // namespace PageEntrance
