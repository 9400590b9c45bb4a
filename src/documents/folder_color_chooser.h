#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// The folder colours as 32-pixel circles in rows that wrap, 8 pixels apart; the chosen one is ringed
// in black. A click chooses a circle; with the focus, the arrow keys move the choice.
class FolderColorChooser : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCircle = 32;
    static constexpr int kGap = 8;

    explicit FolderColorChooser(const QColor &selected, QWidget *parent = nullptr);

    QColor selectedColor() const { return m_colors.value(m_selected); }
    void choose(int index);
    // The circle of `index` in the widget.
    QRect circleRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void colorChosen(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int perRow(int width) const;

    QList<QColor> m_colors;
    int m_selected = 0;
};
