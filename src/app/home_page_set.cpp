#include "app/home_page_set.h"

#include "accounts/desktop_accounts.h"
#include "dashboard/home_screen.h"
#include "dashboard/settings/desktop_settings.h"
#include "documents/desktop_file_explorer.h"
#include "projects/desktop_projects.h"
#include "shell/home/home_pages.h"

void installHomePages()
{
    HomePages::install(0, [](QWidget *parent) { return new HomeScreen(parent); });
    HomePages::install(3, [](QWidget *parent) { return new DesktopProjects(parent); });
    HomePages::install(6, [](QWidget *parent) { return new DesktopFileExplorer(parent); });
    HomePages::install(7, [](QWidget *parent) { return new DesktopAccounts(parent); });
    HomePages::install(8, [](QWidget *parent) { return new DesktopSettings(parent); });
}
