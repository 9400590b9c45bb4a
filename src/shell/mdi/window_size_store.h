#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

// The last size of each kind of inner window, kept in the preference store under the form's type
// name as the JSON text {"height": …, "width": …}.
namespace WindowSizeStore {

// The stored size of `formType`; nothing when none is stored, it is "0" or it cannot be read.
std::optional<QSizeF> read(const QString &formType);
// Stores `size`; a failed write goes to the debug log.
void write(const QString &formType, const QSizeF &size);

} // namespace WindowSizeStore
