#pragma once

// A program built with AddressSanitizer (CMake option CORVANA_SANITIZE) runs several times slower
// than the normal build. A test that waits for a long run of work (thousands of requests) multiplies
// its deadline by kSanitizedSlowdown, which is 1 in the normal build.
#if defined(__SANITIZE_ADDRESS__)
#define CORVANA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANA_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef CORVANA_ADDRESS_SANITIZER
inline constexpr int kSanitizedSlowdown = 4;
#else
inline constexpr int kSanitizedSlowdown = 1;
#endif
