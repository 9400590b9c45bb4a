#pragma once

#include <QWidget>

class DesktopNavigatorController;

// A page of the home frame whose content is still to come: its page frame with its root title.
class PendingPage : public QWidget
{
    Q_OBJECT
public:
    explicit PendingPage(const QString &title, QWidget *parent = nullptr);

    DesktopNavigatorController *controller() const { return m_controller; }

private:
    DesktopNavigatorController *m_controller;
};
