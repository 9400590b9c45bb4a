#pragma once

#include "shell/home/side_bar_item.h"

#include <QWidget>

class QPainter;

#include <functional>

// One line of the side bar: the entry's icon in its own colour and its label, which fades out as
// the bar narrows (the icon then centres). The whole line is the tap target.
class SideBarEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    SideBarEntry(const SideBarItem &item, std::function<void()> onTap, QWidget *parent = nullptr);

    const SideBarItem &item() const { return m_item; }
    void setLabel(const QString &label);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // 0 for the narrow form, 1 for the wide one, in between while the bar changes width.
    void setExpansion(qreal expansion);
    // Whether the label fits its place at the bar's present width; a longer one fades out at its end.
    bool labelFits() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The place of the icon and of the label on the line, at the current expansion.
    QRectF iconBox(const QRectF &line) const;
    static QRect labelBox(const QRectF &line, const QRectF &icon);
    void drawFadingText(QPainter &painter, const QRect &area, const QColor &colour, const QFont &font) const;

    SideBarItem m_item;
    std::function<void()> m_onTap;
    bool m_selected = false;
    bool m_hovered = false;
    qreal m_expansion = 1;
};
