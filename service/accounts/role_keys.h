#pragma once

#include <QJsonObject>
#include <QStringList>

// The role list a login holds in practice: what the sign-in answers as "roles" and what the
// service checks writes against, so that both always agree.
namespace RoleKeys {

// The login's "roles", each once; for a sub-user also the side-bar key each granted menu key
// implies, and the dashboard and settings keys every sub-user holds.
QStringList effective(const QJsonObject &login);

} // namespace RoleKeys
