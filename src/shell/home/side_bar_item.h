#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One entry of the home frame's side bar: its label, the permission keys that let a user see it,
// the page it selects and its icon.
struct SideBarItem
{
    QString label;
    QStringList permissions;
    int pageIndex;
    char32_t icon;
    QColor iconColor;
};

// The nine entries in display order, labels in the current language.
QList<SideBarItem> sideBarItems();

class SidebarXItemPermission
{
public:
    // The entry when one of `keys` allows it for the current role keys (or `keys` is empty);
    // nothing otherwise.
    static std::optional<SideBarItem> withPermission(const SideBarItem &item, const QStringList &keys);
};

// The entries the signed-in user may see, in display order.
QList<SideBarItem> permittedSideBarItems();
