#pragma once

#include "test_service.h"

// Two instances of one service on one PostgreSQL database, in this process: first creates the
// database and the company, second joins it.
struct ClusterPair
{
    explicit ClusterPair(const std::function<void(Config &)> &adjustSecond = {});

    TestService first;
    TestService second;
};
