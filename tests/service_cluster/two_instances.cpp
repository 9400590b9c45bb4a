#include "two_instances.h"

TwoInstances::TwoInstances(const std::function<void(Config &)> &adjust)
{
    const QString database = TestService::newDatabase();
    const auto configure = [&](Config &config) {
        if (adjust)
            adjust(config);
        config.database = database;
    };
    m_a = std::make_unique<TestService>(configure);
    m_b = std::make_unique<TestService>(configure);
}
