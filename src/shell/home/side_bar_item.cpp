/*
 * Builds the side bar's nine entries in display order from a fixed table, then keeps those the
 * signed-in user may see. permittedSideBarItems builds the whole table through sideBarItems and
 * passes each entry to SidebarXItemPermission::withPermission, in that order. Each entry carries
 * exactly one permission key.
 */
#include "shell/home/side_bar_item.h"

#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

QList<SideBarItem> sideBarItems()
{
    const AppLocale locale;
    // Turns one table row into an entry. The label text and its key go to the locale's lookup, so
    // labels follow the language chosen when the list is built.
    const auto item = [&locale](const char *label, const char *key, const char *permission, int page,
                                char32_t icon, quint32 colour) {
        return SideBarItem{locale.getLang(QString::fromUtf8(label), QString::fromLatin1(key)),
                           {QString::fromLatin1(permission)},
                           page,
                           icon,
                           QColor::fromRgba(colour)};
    };
    return {
        item("Ana Sayfa", "L29", "see_home", 0, 0xE9B2, homeTabColor),
        item("Tallet Yaz", "L423", "write_tallet", 1, 0xF097, talletTabColor),
        item("Personeller", "L381", "see_personnel", 2, 0xF0D3, employeeTabColor),
        item("Projeler", "L413", "see_projects", 3, 0xE7F1, projectsTabColor),
        item("Yükleniciler", "L597", "see_contractors", 4, 0xEA3D, contractorsTabColor),
        item("Ajanda", "L14", "see_agenda", 5, 0xEBCC, agendaTabColor),
        item("Belgelerim", "L65", "see_documents", 6, 0xE2C7, documentsTabColor),
        item("Muhasebe", "L320", "see_accounting", 7, 0xE850, accountingTabColor),
        item("Ayarlar", "L42", "see_settings", 8, 0xE8B8, settingsTabColor),
    };
}

std::optional<SideBarItem> SidebarXItemPermission::withPermission(const SideBarItem &item,
                                                                  const QStringList &keys)
{
    // An entry with no permission keys is shown to every user.
    if (keys.isEmpty())
        return item;
    const QStringList &roles = userRoles();
    // An empty role list, or one holding "manager", shows every entry; otherwise one matching key
    // is enough. For example, keys {"see_projects"} with roles {"see_home","see_projects"} returns
    // the entry, and with roles {"see_home"} it returns nullopt.
    for (const QString &key : keys)
        if (roles.isEmpty() || roles.contains(QStringLiteral("manager")) || roles.contains(key))
            return item;
    return std::nullopt;
}

QList<SideBarItem> permittedSideBarItems()
{
    QList<SideBarItem> shown;
    // The table is rebuilt on each call, so labels come in the current language.
    for (const SideBarItem &item : sideBarItems())
        if (const std::optional<SideBarItem> permitted =
                SidebarXItemPermission::withPermission(item, item.permissions))
            shown.append(*permitted);
    return shown;
}
