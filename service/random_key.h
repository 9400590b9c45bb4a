#pragma once

#include <QString>

namespace RandomKey {

// A random, URL-safe text of 22 characters (128 bits from the system's secure generator).
QString make();

} // namespace RandomKey
