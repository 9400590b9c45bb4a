#pragma once

#include "records/currency_rates.h"
#include "shell/controls/source_entry.h"

#include <QMetaType>
#include <QString>

#include <optional>

// Types that the data-driven tests of the ledger and account screens put into their tables, declared
// once for every test file of a program.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<CurrencyRates>)
Q_DECLARE_METATYPE(SourceListType)
