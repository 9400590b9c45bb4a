#pragma once

#include "shared/instance_state.h"
#include "store/record_store.h"

#include <functional>
#include <memory>

// What one worker thread of the service reads and writes through (see RequestScheduler): a
// connection of its own to the records, opened at its first use, and the kept state as that
// thread may use it (InstanceState::forThread).
class WorkerStores
{
public:
    using OpenRecords = std::function<std::unique_ptr<RecordStore>()>;

    WorkerStores(OpenRecords openRecords, InstanceState state);
    ~WorkerStores();

    // Throws ServiceError while the store cannot be opened; the next call tries again.
    RecordStore &records();
    const InstanceState &state() const { return m_state; }

private:
    OpenRecords m_openRecords;
    InstanceState m_state;
    std::unique_ptr<RecordStore> m_records;
};
