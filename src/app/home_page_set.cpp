#include "app/home_page_set.h"

#include "dashboard/home_screen.h"
#include "dashboard/settings/desktop_settings.h"
#include "shell/home/home_pages.h"

void installHomePages()
{
    HomePages::install(0, [](QWidget *parent) { return new HomeScreen(parent); });
    HomePages::install(8, [](QWidget *parent) { return new DesktopSettings(parent); });
}
