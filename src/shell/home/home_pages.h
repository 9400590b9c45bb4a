#pragma once

#include <QString>

class QWidget;

// The nine pages of the home frame by their fixed index (0 the dashboard … 8 the settings).
namespace HomePages {

constexpr int kCount = 9;

// Builds the page at `index` as a child of `parent`.
QWidget *create(int index, QWidget *parent);

// The title of the page at `index` in the current language.
QString title(int index);

} // namespace HomePages
