#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

// One entry of a right-click menu: 48 high, an 18-pixel symbol and the capitalised text; choosing it
// runs `onTap`. An invisible entry takes no room in the menu.
struct ContextMenuItem
{
    QString text{};
    std::function<void()> onTap{};
    char32_t icon = 0;
    bool visible = true;

    // Adds the entry to `menu` (giving the menu the entries' look) and returns it.
    QAction *item(QMenu *menu) const;
};

// Gives a menu the look of the program's pop-up menus: entries 48 high with 18-pixel symbols.
void styleMenu(QMenu *menu);
