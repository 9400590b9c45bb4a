#pragma once

#include <QString>

#include <initializer_list>

class QToolButton;
class QWidget;

// The arrow buttons of the day and year navigators.
namespace NavigatorArrow {

inline constexpr char32_t kLeft = 0xE5CB;  // chevron_left
inline constexpr char32_t kRight = 0xE5CC; // chevron_right

// A flat 20-px arrow button named `name`, drawn by `paint`.
QToolButton *make(char32_t glyph, const QString &name, QWidget *parent);
// Draws the arrows in the theme's text colour; again after each change of theme.
void paint(std::initializer_list<QToolButton *> buttons);

} // namespace NavigatorArrow
