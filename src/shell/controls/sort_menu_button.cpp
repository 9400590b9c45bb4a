/*
 * Drop-down sort button whose menu is built by rebuildMenu: a disabled bold header, a separator
 * and one action per sort option, with a check icon on the current one. Choosing an option first
 * stores it through setCurrent and then calls the callback, and the menu is rebuilt later from the
 * event loop. A theme change refreshes the icon, and a language change refreshes the icon, tooltip
 * and all menu texts.
 */
#include "shell/controls/sort_menu_button.h"

#include "shell/controls/context_menu_item.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

SortMenuButton::SortMenuButton(SortOption current, std::function<void(SortOption)> onSelected,
                               QWidget *parent)
    : QToolButton(parent), m_current(current), m_onSelected(std::move(onSelected)), m_menu(new QMenu(this))
{
    setAutoRaise(true);
    setFixedSize(40, 40);
    setIconSize(QSize(24, 24));
    setCursor(Qt::PointingHandCursor);
    // InstantPopup opens the menu on any press, and the style sheet hides the arrow indicator that
    // this mode would otherwise draw.
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    setMenu(m_menu);
    styleMenu(m_menu);
    connect(&Theme::instance(), &Theme::changed, this, &SortMenuButton::applyLook);
    applyLook();
    rebuildMenu();
    lang().listen(this, [this] {
        applyLook();
        rebuildMenu();
    });
}

void SortMenuButton::rebuildMenu()
{
    // clear() removes the old actions, deleting those the menu owns, such as the previous header
    // action, before the new ones are added.
    m_menu->clear();
    const AppLocale locale;
    auto *header = new QLabel(locale.getLang(QStringLiteral("Sıralama Seçenekleri"), QStringLiteral("L485")));
    header->setTextFormat(Qt::PlainText);
    header->setEnabled(false);
    header->setFixedHeight(32);
    header->setContentsMargins(12, 0, 16, 0);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    auto *headerAction = new QWidgetAction(m_menu);
    headerAction->setDefaultWidget(header);
    headerAction->setEnabled(false);
    m_menu->addAction(headerAction);
    m_menu->addSeparator();
    const QIcon check = MaterialIcons::icon(Glyph::Check, Theme::scheme().primary, 18);
    for (int i = 0; i < sortOptionCount; ++i) {
        const auto option = SortOption(i);
        QAction *action = m_menu->addAction(getDisplayName(option));
        action->setData(i);
        if (option == m_current)
            action->setIcon(check);
        // setCurrent runs before the callback, so the callback already sees current() equal to the
        // chosen option.
        connect(action, &QAction::triggered, this, [this, option] {
            setCurrent(option);
            if (m_onSelected)
                m_onSelected(option);
        });
    }
}

void SortMenuButton::applyLook()
{
    setIcon(MaterialIcons::icon(Glyph::Sort, Theme::scheme().onSurfaceVariant, 24));
    setToolTip(AppLocale().getLang(QStringLiteral("Sırala"), QStringLiteral("L483")));
}

void SortMenuButton::setCurrent(SortOption option)
{
    m_current = option;
    // Built anew after the menu has closed: the chosen entry is still being handled now.
    QMetaObject::invokeMethod(this, &SortMenuButton::rebuildMenu, Qt::QueuedConnection);
}
