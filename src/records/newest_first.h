#pragma once

#include <QList>

#include <algorithm>
#include <memory>

// The records newest first by "created_at", records of the same instant (or without one) in their
// list order. The global lists load in this order and the screens that list their records without
// an order of their own show them in it, so a record pushed during a run stands where the next
// sign-in puts it.
template<typename Record> QList<std::shared_ptr<Record>> newestFirst(QList<std::shared_ptr<Record>> records)
{
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        return a->createdAt.value_or(0) > b->createdAt.value_or(0);
    });
    return records;
}
