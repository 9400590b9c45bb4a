#pragma once

#include <QWidget>

class DesktopNavigatorController;
class FileExplorer;

// The documents page: the page frame titled "Belgelerim" over an explorer of the documents root.
class DesktopFileExplorer : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopFileExplorer(QWidget *parent = nullptr);

    DesktopNavigatorController *controller() const { return m_controller; }
    FileExplorer *explorer() const { return m_explorer; }

private:
    DesktopNavigatorController *m_controller;
    FileExplorer *m_explorer;
};
