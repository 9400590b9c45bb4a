#pragma once

#include "utils/observable.h"

#include <QObject>

// The home frame's state: the page the page area shows, by its fixed index. Starts on the
// dashboard and keeps its page while the frame exists.
class HomeState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Observable<int> &pageController() { return m_pageController; }

private:
    Observable<int> m_pageController{0};
};
