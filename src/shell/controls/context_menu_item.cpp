#include "shell/controls/context_menu_item.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QMenu>
#include <QProxyStyle>

namespace {

constexpr int kMenuIconSize = 18;

// Menu symbols at 18 pixels instead of the style's small icon size.
class MenuIconStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_SmallIconSize)
            return kMenuIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void styleMenu(QMenu *menu)
{
    if (menu->property("corvanaMenu").toBool())
        return;
    menu->setProperty("corvanaMenu", true);
    auto *style = new MenuIconStyle(QStringLiteral("Fusion"));
    style->setParent(menu);
    menu->setStyle(style);
    // 38 pixels of content and 5 of inner space above and below: 48 in all. The text sits 10 pixels
    // after the symbol, the symbol 10 pixels from the edge.
    menu->setStyleSheet(QStringLiteral("QMenu::item { height: 38px; padding: 5px 16px 5px 10px; }"
                                       "QMenu::icon { padding-left: 10px; }"));
}

QAction *ContextMenuItem::item(QMenu *menu) const
{
    styleMenu(menu);
    auto *action = menu->addAction(Formating().capitalize(text));
    if (!visible) {
        action->setEnabled(false);
        action->setVisible(false);
        return action;
    }
    if (icon)
        action->setIcon(MaterialIcons::icon(icon, Theme::scheme().onSurface, kMenuIconSize));
    if (onTap)
        QObject::connect(action, &QAction::triggered, menu, onTap);
    return action;
}
