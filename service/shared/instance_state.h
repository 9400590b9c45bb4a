#pragma once

#include "accounts/token_service.h"
#include "files/blob_store.h"
#include "store/cursor_shelf.h"
#include "tally_store.h"

#include <memory>

struct Config;

// What a running service keeps beside its records that every instance must agree on: the
// cursors of unfinished lists, the counts of the rate and sign-in limits, the contents of stored
// files and the token secret. One instance (SQLite) keeps them in its memory and data folder;
// instances that share a PostgreSQL database keep them in that database.
struct InstanceState
{
    std::shared_ptr<CursorShelf> cursors;
    std::shared_ptr<TallyStore> tallies;
    std::shared_ptr<BlobStore> blobs;
    std::shared_ptr<const TokenService> tokens;

    // The state for config (its data folder must exist), its tables made. Throws ServiceError on
    // failure.
    static InstanceState open(const Config &config);
    // The same state for another thread: on one instance these very objects (several threads may
    // use them), on a shared database the same tables through a connection of that thread's own,
    // opened at its first use.
    InstanceState forThread(const Config &config) const;
};
