/*
 * Registers with HomePages one factory for each of the nine home-frame slots, indices 0 through 8,
 * running from the home screen to settings. Each factory builds a new page under the parent it is
 * given whenever it is called, and each index is installed exactly once here.
 */
#include "app/home_page_set.h"

#include "accounts/desktop_accounts.h"
#include "agenda/desktop_agenda.h"
#include "app/home/home_screen.h"
#include "contractors/desktop_contractors.h"
#include "dashboard/settings/desktop_settings.h"
#include "documents/desktop_file_explorer.h"
#include "employees/desktop_employees.h"
#include "projects/desktop_projects.h"
#include "shell/home/home_pages.h"
#include "tallet/desktop_write_tallet.h"

void installHomePages()
{
    HomePages::install(0, [](QWidget *parent) { return new HomeScreen(parent); });
    HomePages::install(1, [](QWidget *parent) { return new DesktopWriteTallet(parent); });
    HomePages::install(2, [](QWidget *parent) { return new DesktopEmployees(parent); });
    HomePages::install(3, [](QWidget *parent) { return new DesktopProjects(parent); });
    HomePages::install(4, [](QWidget *parent) { return new DesktopContractors(parent); });
    HomePages::install(5, [](QWidget *parent) { return new DesktopAgenda(parent); });
    HomePages::install(6, [](QWidget *parent) { return new DesktopFileExplorer(parent); });
    HomePages::install(7, [](QWidget *parent) { return new DesktopAccounts(parent); });
    HomePages::install(8, [](QWidget *parent) { return new DesktopSettings(parent); });
}
