#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Its child under a transparent tap layer: a click runs `onTap` with a short ink splash. Without
// `onTap` the layer lets every click through to the child.
class InkWrapper : public QWidget
{
    Q_OBJECT
public:
    InkWrapper(QWidget *child, std::function<void()> onTap, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Layer;

    QWidget *m_child;
    Layer *m_layer;
};
