/*
 * Derives the roles a login holds in practice from its stored "roles" array, adding the implied
 * keys and default keys for sub-users.
 */
#include "accounts/role_keys.h"

#include <QJsonArray>

namespace {

// The side-bar keys that the grantable menu keys imply.
const QList<std::pair<QString, QString>> &impliedKeys()
{
    static const QList<std::pair<QString, QString>> keys{
        {QStringLiteral("menu_write_tallet"), QStringLiteral("write_tallet")},
        {QStringLiteral("menu_access_personnel"), QStringLiteral("see_personnel")},
        {QStringLiteral("menu_access_projects"), QStringLiteral("see_projects")},
        {QStringLiteral("menu_access_contractors"), QStringLiteral("see_contractors")},
        {QStringLiteral("menu_access_agenda"), QStringLiteral("see_agenda")},
        {QStringLiteral("menu_access_documents"), QStringLiteral("see_documents")},
        {QStringLiteral("menu_access_accounting"), QStringLiteral("see_accounting")},
    };
    return keys;
}

} // namespace

namespace RoleKeys {

QStringList effective(const QJsonObject &login)
{
    QStringList roles;
    for (const QJsonValue &role : login.value("roles").toArray()) {
        // Entries that are not strings are skipped, and repeats are kept once, in the order first
        // seen.
        if (role.isString() && !roles.contains(role.toString()))
            roles << role.toString();
    }
    // A manager gets only its own roles, with no implied or default keys added.
    if (roles.contains(u"manager"))
        return roles;
    for (const auto &[menuKey, sideBarKey] : impliedKeys()) {
        if (roles.contains(menuKey) && !roles.contains(sideBarKey))
            roles << sideBarKey;
    }
    // E.g. ["menu_access_projects", 5, "menu_access_projects"] becomes menu_access_projects,
    // see_projects, see_home, see_settings.
    for (const QString &key : {QStringLiteral("see_home"), QStringLiteral("see_settings")}) {
        if (!roles.contains(key))
            roles << key;
    }
    return roles;
}

} // namespace RoleKeys
