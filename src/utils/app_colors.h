#pragma once

#include <QtGlobal>

// The program's fixed colours as ARGB (alpha first), for QColor::fromRgba. Each tab colour marks one
// kind of record or one side-bar entry wherever it is shown.
inline constexpr quint32 kDarkColor = 0xFF10151D;
inline constexpr quint32 kDarkSecondcolor = 0xFF1F2939;
inline constexpr quint32 kGoldColor = 0xFFEFA104;
inline constexpr quint32 settingsTabColor = 0xFF5E5B9A;
inline constexpr quint32 homeTabColor = 0xFF673AB7;        // deep purple
inline constexpr quint32 talletTabColor = 0xFF2196F3;      // blue
inline constexpr quint32 employeeTabColor = 0xFFFF5722;    // deep orange
inline constexpr quint32 projectsTabColor = 0xFFE91E63;    // pink
inline constexpr quint32 contractorsTabColor = 0xFF4CAF50; // green
inline constexpr quint32 agendaTabColor = 0xFFCDDC39;      // lime
inline constexpr quint32 documentsTabColor = 0xFFFFC107;   // amber
inline constexpr quint32 accountingTabColor = 0xFF009688;  // teal
// A balance below zero, on the dashboard and in the accounts list alike.
inline constexpr quint32 negativeBalanceColor = 0xFFEF4444;
