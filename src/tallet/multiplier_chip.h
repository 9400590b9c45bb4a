#pragma once

class QWidget;

// The multiplier of a timesheet row: nothing (an empty widget of no size) when `multiplier` is exactly
// 1, else a bold "x1.5" set 5 px from the left.
QWidget *multiplierChip(double multiplier, QWidget *parent = nullptr);
