#pragma once

#include <QString>

// The orders of the main list pages. The position is what the preference store keeps.
enum class SortOption { nameAsc, nameDesc, dateOldest, dateNewest };

inline constexpr int sortOptionCount = 4;

// The localised name shown in the sort menus.
QString getDisplayName(SortOption option);
