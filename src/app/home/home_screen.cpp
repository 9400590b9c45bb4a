/*
 * Builds the dashboard page: the card area in a column inside a DesktopNavigatorView whose header
 * holds the user chip, with its title kept by one shared navigator controller. The title is reset
 * from HomePages::title(0) whenever companyData or the language changes. The avatar's clicks open
 * the profile menu through the state's pop-up controller, and its hover feeds the state's flag.
 * The update banner is added to or removed from the top of the column as hasNewVersion changes.
 */
#include "app/home/home_screen.h"

#include "app/home/home_screen_state.h"
#include "app/home/profile_menu_widget.h"
#include "dashboard/card_area.h"
#include "dashboard/update_banner.h"
#include "dashboard/user_chip.h"
#include "shell/home/home_pages.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QVBoxLayout>

DesktopNavigatorController &dashboardController()
{
    // Built on the first call and parented to the application object, so a QCoreApplication must
    // exist by then; every HomeScreen shares this one controller.
    static auto *controller = new DesktopNavigatorController(QCoreApplication::instance());
    return *controller;
}

HomeScreen::HomeScreen(QWidget *parent)
    : QWidget(parent), m_state(new HomeScreenState(this)), m_chip(new UserChip(this)),
      m_cards(new CardArea(this))
{
    setObjectName(QStringLiteral("HomeScreen"));
    auto *content = new QWidget(this);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 20, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_cards, 1);

    // The title is first given as page 0's title; the listeners below keep it current through the
    // controller.
    m_view = new DesktopNavigatorView(content, HomePages::title(0), {m_chip}, &dashboardController(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The same lambda serves both observables, because the title depends on the company data and
    // on the language.
    const auto retitle = [this] { dashboardController().initTitle(HomePages::title(0)); };
    companyData().listen(this, retitle);
    lang().listen(this, retitle);

    connect(m_chip->avatar(), &UserChipAvatar::clicked, this, &HomeScreen::openProfileMenu);
    connect(m_chip->avatar(), &UserChipAvatar::hoveredChanged, this,
            [this](bool hovered) { m_state->isAvatarHovered.set(hovered); });

    // Matches the banner to the current value before listening, so a version already known at
    // construction shows at once.
    syncBanner(hasNewVersion().value());
    hasNewVersion().listen(this, [this](bool shown) { syncBanner(shown); });
}

ProfileMenuWidget *HomeScreen::profileMenu() const
{
    AnchoredPopup *popup = m_state->popupController.popup();
    return popup ? qobject_cast<ProfileMenuWidget *>(popup->content()) : nullptr;
}

void HomeScreen::openProfileMenu()
{
    // A new menu is made at each opening and handed to the pop-up controller, which is what
    // profileMenu reads it back from.
    auto *menu = new ProfileMenuWidget(&m_state->popupController);
    m_state->popupController.open(m_chip->avatar(), menu, Theme::scheme().primary);
}

void HomeScreen::syncBanner(bool shown)
{
    // Nothing to do when the banner's presence already matches, which also makes repeated
    // notifications with the same value harmless.
    if (shown == (m_banner != nullptr))
        return;
    if (shown) {
        m_banner = buildUpdateBanner(this);
        // In line with the cards below it.
        auto *slot = new QWidget(this);
        slot->setObjectName(QStringLiteral("updateBannerSlot"));
        auto *slotLayout = new QVBoxLayout(slot);
        // The right margin adds the scroll bar's width, so the banner lines up with the cards and
        // not with the scroll bar beside them.
        slotLayout->setContentsMargins(
            CardArea::kMargin, 0, CardArea::kMargin + m_cards->verticalScrollBar()->sizeHint().width(), 0);
        slotLayout->addWidget(m_banner);
        m_column->insertWidget(0, slot);
        slot->show();
        return;
    }
    // The banner's parent is the slot made above, so removing and deleting the slot also deletes
    // the banner.
    QWidget *slot = m_banner->parentWidget();
    m_column->removeWidget(slot);
    slot->deleteLater();
    m_banner = nullptr;
}
