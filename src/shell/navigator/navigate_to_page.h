#pragma once

class DesktopNavigatorController;
class QString;
class QWidget;

// Opens a detail page: on the phone layout as a full-screen route over the one `context` lies in,
// otherwise stacked in `controller` under `title`; without a controller nothing happens (the page
// is then discarded).
void navigateToPage(const QWidget *context, DesktopNavigatorController *controller, QWidget *page,
                    const QString &title);
