#pragma once

#include <QWidget>

#include <functional>

class DesktopNavigatorController;

// A page of the home frame whose content is still to come: its page frame with its root title,
// read again when the language changes.
class PendingPage : public QWidget
{
    Q_OBJECT
public:
    explicit PendingPage(std::function<QString()> title, QWidget *parent = nullptr);

    DesktopNavigatorController *controller() const { return m_controller; }

private:
    DesktopNavigatorController *m_controller;
    std::function<QString()> m_title;
};
