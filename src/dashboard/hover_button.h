#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

// A painted button that fades a hover look in and out over 200 ms: `hoverProgress` runs from 0 to
// 1 while the pointer is over it and back when it leaves; each step repaints it.
class HoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HoverButton(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    qreal hoverProgress() const;

Q_SIGNALS:
    void hoveredChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
    QVariantAnimation m_hover;
};
