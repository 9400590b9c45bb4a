#include "shared/instance_state.h"

#include "config.h"
#include "shared/postgres_blob_store.h"
#include "shared/postgres_cursor_shelf.h"
#include "shared/postgres_tally_store.h"
#include "shared/postgres_token_secret.h"
#include "shared/state_connection.h"

InstanceState InstanceState::open(const Config &config)
{
    InstanceState state;
    if (config.database.isEmpty()) {
        state.cursors = std::make_unique<MemoryCursorShelf>();
        state.tallies = std::make_unique<MemoryTallyStore>();
        state.blobs = std::make_unique<FolderBlobStore>(config.dataDir);
        state.tokens = std::make_unique<TokenService>(config.dataDir);
        return state;
    }
    const auto connection = std::make_shared<StateConnection>(PostgresAddress::require(config.database));
    state.cursors = std::make_unique<PostgresCursorShelf>(connection);
    state.tallies = std::make_unique<PostgresTallyStore>(connection);
    state.blobs = std::make_unique<PostgresBlobStore>(connection);
    state.tokens = std::make_unique<TokenService>(PostgresTokenSecret::load(*connection));
    return state;
}
