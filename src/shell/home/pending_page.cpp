/*
 * Wraps an empty placeholder widget in a navigator view that shares this page's controller and
 * takes its title from the callback. Each language change calls the callback again and passes the
 * result to the controller's initTitle.
 */
#include "shell/home/pending_page.h"

#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "utils/app_locale.h"

#include <QVBoxLayout>

PendingPage::PendingPage(std::function<QString()> title, QWidget *parent)
    : QWidget(parent), m_controller(new DesktopNavigatorController(this)), m_title(std::move(title))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DesktopNavigatorView(new QWidget(this), m_title(), {}, m_controller, this));
    lang().listen(this, [this] { m_controller->initTitle(m_title()); });
}
