#include "shell/home/pending_page.h"

#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"

#include <QVBoxLayout>

PendingPage::PendingPage(const QString &title, QWidget *parent)
    : QWidget(parent), m_controller(new DesktopNavigatorController(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DesktopNavigatorView(new QWidget(this), title, {}, m_controller, this));
}
