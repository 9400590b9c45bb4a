/*
 * Opens the thread's record store on the first records() call and keeps it for later calls.
 */
#include "worker_stores.h"

WorkerStores::WorkerStores(OpenRecords openRecords, InstanceState state)
    : m_openRecords(std::move(openRecords)), m_state(std::move(state))
{}

WorkerStores::~WorkerStores() = default;

RecordStore &WorkerStores::records()
{
    if (!m_records)
        m_records = m_openRecords();
    return *m_records;
}
