#pragma once

#include <QString>

// The collection that holds the ledger's entries.
inline const QString LedgerCollection = QStringLiteral("ledger");
