#pragma once

#include "utils/sort_option.h"

#include <QToolButton>

#include <functional>

class QMenu;

// The sort button of the list pages: a menu with a bold header, a divider and the four orders, the
// current one checked. A choice is reported once.
class SortMenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit SortMenuButton(SortOption current, std::function<void(SortOption option)> onSelected,
                            QWidget *parent = nullptr);

    SortOption current() const { return m_current; }
    void setCurrent(SortOption option);
    QMenu *sortMenu() const { return m_menu; }
    // Fills the menu afresh for the current option and language.
    void rebuildMenu();

private:
    void applyLook();

    SortOption m_current;
    std::function<void(SortOption)> m_onSelected;
    QMenu *m_menu;
};
