#pragma once

#include <QByteArray>

class StateConnection;

// The one token secret of all instances on a database: made by whichever instance starts first,
// kept in the database, read by every instance at its start.
namespace PostgresTokenSecret {

QByteArray load(StateConnection &connection);

} // namespace PostgresTokenSecret
