#pragma once

#include <QString>

#include <optional>

// The name of a unit code in the chosen language; another text comes back as it is, none as empty.
QString unitLabel(const std::optional<QString> &code);
