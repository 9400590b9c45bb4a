#pragma once

#include <QtTest/qtestcase.h>

// QTRY_VERIFY and QTRY_COMPARE wait for their condition while the event loop runs, and give up after
// Qt's five seconds. The suite runs many programs at once on a CI machine of two cores, where a
// service reply or a push can take longer than that without anything being wrong, so every test file
// gets this header first (tests/CMakeLists.txt) and waits up to 30 seconds: a condition that holds
// still returns at once, only a failing check waits the whole time.
inline constexpr int kTryTimeoutMs = 30000;

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kTryTimeoutMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                                \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, kTryTimeoutMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kTryTimeoutMs)
