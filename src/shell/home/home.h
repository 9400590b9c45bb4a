#pragma once

#include <QWidget>

class HomeState;
class MdiController;
class OfflineMark;
class PageArea;
class RouteStack;
class SideBar;

// The frame the signed-in user works in: the side bar beside the page area, and over both the
// layer of inner windows, whose controller each home frame installs afresh; over everything the mark
// of a lost service.
class Home : public QWidget
{
    Q_OBJECT
public:
    explicit Home(QWidget *parent = nullptr);

    HomeState *state() const { return m_state; }
    SideBar *sideBar() const { return m_sideBar; }
    PageArea *pageArea() const { return m_pageArea; }
    RouteStack *routes() const { return m_routes; }
    MdiController *windows() const { return m_windows; }
    OfflineMark *offlineMark() const { return m_offlineMark; }

private:
    HomeState *m_state;
    MdiController *m_windows;
    SideBar *m_sideBar;
    PageArea *m_pageArea;
    RouteStack *m_routes;
    OfflineMark *m_offlineMark;
};
