#pragma once

#include <QPointF>
#include <QWidget>

class ElidedLabel;
class ResizableWindow;

// The title bar of an inner window: the title, the subtitle under it when there is one, and the
// close icon. Dragging it moves the window; pressing it raises the window.
class WindowTitleBar : public QWidget
{
    Q_OBJECT
public:
    WindowTitleBar(const QString &title, const QString &subTitle, ResizableWindow *window);

    void setTitle(const QString &title);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ResizableWindow *m_window;
    ElidedLabel *m_title;
    QPointF m_last;
    bool m_dragging = false;
};
