/*
 * Hands a detail page to the phone's route stack or to the desktop controller. The page is deleted
 * when neither takes it, which also happens on the phone when the context lies in no route stack.
 */
#include "shell/navigator/navigate_to_page.h"

#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/route_stack.h"
#include "utils/global_state.h"

#include <QWidget>

void navigateToPage(const QWidget *context, DesktopNavigatorController *controller, QWidget *page,
                    const QString &title)
{
    if (deviceType().value() == DeviceType::mobile) {
        if (RouteStack *stack = RouteStack::of(context))
            return stack->push(page);
    } else if (controller) {
        return controller->addPage(context, page, title);
    }
    delete page;
}
