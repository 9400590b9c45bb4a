#pragma once

// Symbols of the sign-in fields, as code points of the Material icons font.
namespace LoginIcons {
inline constexpr char32_t email = 0xE0BE;
inline constexpr char32_t lock = 0xE897;
inline constexpr char32_t idCard = 0xE851;
inline constexpr char32_t person = 0xE7FD;
inline constexpr char32_t key = 0xE0DA;
} // namespace LoginIcons
