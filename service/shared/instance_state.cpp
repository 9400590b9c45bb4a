/*
 * Builds an instance's shared state in one of two forms, chosen by whether a database is
 * configured: memory and data-folder stores, or PostgreSQL stores over one StateConnection. open()
 * runs once, making the tables and loading the token secret. forThread() then gives each further
 * thread either these same objects or fresh stores on a connection of its own, while keeping the
 * one token service.
 */
#include "shared/instance_state.h"

#include "config.h"
#include "shared/postgres_blob_store.h"
#include "shared/postgres_cursor_shelf.h"
#include "shared/postgres_tally_store.h"
#include "shared/postgres_token_secret.h"
#include "shared/state_connection.h"

namespace {

// The three database stores share one connection, so one thread's cursors, tallies and blobs go
// through it together; the tokens are passed in rather than made again.
InstanceState onConnection(const std::shared_ptr<StateConnection> &connection,
                           std::shared_ptr<const TokenService> tokens)
{
    InstanceState state;
    state.cursors = std::make_shared<PostgresCursorShelf>(connection);
    state.tallies = std::make_shared<PostgresTallyStore>(connection);
    state.blobs = std::make_shared<PostgresBlobStore>(connection);
    state.tokens = std::move(tokens);
    return state;
}

} // namespace

InstanceState InstanceState::open(const Config &config)
{
    if (config.database.isEmpty()) {
        InstanceState state;
        state.cursors = std::make_shared<MemoryCursorShelf>(config.maxCursorBytesTotal);
        state.tallies = std::make_shared<MemoryTallyStore>();
        state.blobs = std::make_shared<FolderBlobStore>(config.dataDir);
        state.tokens = std::make_shared<TokenService>(config.dataDir);
        return state;
    }
    // Every table is made before any store is built; the token secret is then read through the
    // same connection.
    const auto connection = std::make_shared<StateConnection>(config.postgresAddress());
    PostgresCursorShelf::createTables(*connection);
    PostgresTallyStore::createTables(*connection);
    PostgresBlobStore::createTables(*connection);
    return onConnection(connection, std::make_shared<TokenService>(PostgresTokenSecret::load(*connection)));
}

InstanceState InstanceState::forThread(const Config &config) const
{
    if (config.database.isEmpty())
        return *this;
    return onConnection(std::make_shared<StateConnection>(config.postgresAddress()), tokens);
}
