#pragma once

#include "utils/observable.h"

#include <QObject>

// The side bar's controller, shared by every home frame of the run: the highlighted position (in
// the list of shown entries; -1 for none) and whether the bar is in its wide form. The wide form
// follows the stored setting.
class SidebarXController : public QObject
{
    Q_OBJECT
public:
    explicit SidebarXController(QObject *parent = nullptr);

    Observable<int> &selectedIndex() { return m_selectedIndex; }
    Observable<bool> &extended() { return m_extended; }

private:
    Observable<int> m_selectedIndex{0};
    Observable<bool> m_extended;
};

// Made at its first use with the stored side-bar setting; lives to the end of the run.
SidebarXController &sidebarXController();
