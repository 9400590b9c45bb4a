#pragma once

#include "test_service.h"

#include <functional>
#include <memory>

// Two instances of the service in this process on one new database of the test program's
// PostgreSQL cluster, each with a data folder of its own (nothing is shared through a folder).
// Each instance created one company at its start: a() holds the first instance's, b() the
// second's.
//
//   TwoInstances cluster([](Config &c) { c.pageSize = 2; });   // applied to both
//   TestClient onFirst(cluster.a().url(), cluster.a().token());
//   TestClient onSecond(cluster.b().url(), cluster.a().token());
class TwoInstances
{
public:
    explicit TwoInstances(const std::function<void(Config &)> &adjust = {});

    TestService &a() { return *m_a; }
    TestService &b() { return *m_b; }
    // The instance i (0 or 1).
    TestService &at(int i) { return i == 0 ? a() : b(); }

private:
    std::unique_ptr<TestService> m_a;
    std::unique_ptr<TestService> m_b;
};
