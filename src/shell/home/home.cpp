#include "shell/home/home.h"

#include "shell/home/home_state.h"
#include "shell/home/offline_mark.h"
#include "shell/home/page_area.h"
#include "shell/home/side_bar.h"
#include "shell/home/side_bar_entry.h"
#include "shell/home/sidebar_x_controller.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/mdi_manager.h"
#include "shell/navigator/route_stack.h"

#include <QHBoxLayout>

Home::Home(QWidget *parent)
    : QWidget(parent), m_state(new HomeState(this)), m_windows(new MdiController(this))
{
    setObjectName(QStringLiteral("homeFrame"));
    // Windows of an earlier home frame go with their controller.
    installMdiController(m_windows);

    auto *frame = new QWidget(this);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sideBar = new SideBar([this](int page) { m_state->pageController().set(page); }, frame);
    row->addWidget(m_sideBar);
    m_pageArea = new PageArea(frame);
    row->addWidget(m_pageArea, 1);

    m_routes = new RouteStack(frame, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_routes);
    // The windows lie over the whole frame, side bar included.
    new MdiManager(m_windows, this);
    // Over the pages and the windows while the service is away.
    m_offlineMark = new OfflineMark(this);
    connect(m_windows, &MdiController::updated, m_offlineMark, &OfflineMark::keepOnTop);

    m_pageArea->showPage(m_state->pageController().value());
    m_state->pageController().listen(this, [this](int page) {
        m_pageArea->showPage(page);
        // The page shown has a header of its own.
        m_offlineMark->place();
    });

    // The highlight starts on the entry of the page shown, or on none when that entry is hidden.
    int position = -1;
    for (int i = 0; i < m_sideBar->entries().size() && position < 0; ++i)
        if (m_sideBar->entries()[i]->item().pageIndex == m_state->pageController().value())
            position = i;
    sidebarXController().selectedIndex().set(position);
}
