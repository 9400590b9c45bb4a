#pragma once

#include <QString>

#include <functional>

class QWidget;

// The nine pages of the home frame by their fixed index (0 the dashboard … 8 the settings).
namespace HomePages {

constexpr int kCount = 9;

using Factory = std::function<QWidget *(QWidget *parent)>;

// Builds the page at `index` as a child of `parent`: the installed page, else a frame with its title.
QWidget *create(int index, QWidget *parent);

// Installs the page made by `factory` at `index` (the program does so for each built page at start;
// the shell knows none of them). An empty factory brings the frame with its title back.
void install(int index, Factory factory);

// The title of the page at `index` in the current language.
QString title(int index);

} // namespace HomePages
