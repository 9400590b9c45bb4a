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
    std::unique_ptr<CursorShelf> cursors;
    std::unique_ptr<TallyStore> tallies;
    std::unique_ptr<BlobStore> blobs;
    std::unique_ptr<TokenService> tokens;

    // The state for config (its data folder must exist). Throws ServiceError on failure.
    static InstanceState open(const Config &config);
};
