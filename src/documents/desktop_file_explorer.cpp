/*
 * The documents page: a DesktopNavigatorView frame around a FileExplorer, titled from the locale,
 * with the title handed to the controller again on each language change.
 */
#include "documents/desktop_file_explorer.h"

#include "documents/file_explorer.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "utils/app_locale.h"

#include <QVBoxLayout>

namespace {

QString pageTitle()
{
    return AppLocale().getLang(QStringLiteral("Belgelerim"), QStringLiteral("L65"));
}

} // namespace

DesktopFileExplorer::DesktopFileExplorer(QWidget *parent)
    : QWidget(parent), m_controller(new DesktopNavigatorController(this)),
      m_explorer(new FileExplorer({}, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DesktopNavigatorView(m_explorer, pageTitle(), {}, m_controller, this));
    // The view gets the title only once, at build; each later language reaches the frame through
    // initTitle.
    lang().listen(this, [this] { m_controller->initTitle(pageTitle()); });
}
