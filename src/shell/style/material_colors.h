#pragma once

#include <QColor>

// The few fixed colours of the Material palette that screens use beside the theme's scheme (hours,
// overtime, owed amounts), in one place so every screen draws them alike.
namespace MaterialColor {
inline const QColor Blue(0x21, 0x96, 0xF3);     // blue 500
inline const QColor Orange(0xFF, 0x98, 0x00);   // orange 500
inline const QColor Green(0x4C, 0xAF, 0x50);    // green 500
inline const QColor Green600(0x43, 0xA0, 0x47); // green 600
} // namespace MaterialColor
