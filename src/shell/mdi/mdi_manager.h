#pragma once

#include <QObject>

class MdiController;
class QWidget;

// Draws the windows of a controller on a layer widget: each at its position, in stacking order,
// over everything else on the layer. Nothing clips or limits them, and the layer itself covers
// nothing, so a click beside a window reaches what lies below.
class MdiManager : public QObject
{
    Q_OBJECT
public:
    MdiManager(MdiController *controller, QWidget *layer);

    // Places and stacks every window again.
    void place();

private:
    MdiController *m_controller;
};
