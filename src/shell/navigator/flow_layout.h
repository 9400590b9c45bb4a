#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row from the left and wraps onto a further line whatever does not fit;
// items of one line are centred vertically on it (or share one text baseline), and the lines
// themselves across when centred.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 4, int verticalSpacing = 4);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    // Each line centred across the available width instead of starting at the left.
    void setCentred(bool centred) { m_centred = centred; }
    // The texts of one line on a common baseline instead of the items centred on the line. A widget's
    // text is taken to be centred on it in the widget's font; a widget marked with centreOnLine (an
    // icon) stays centred.
    void setBaselineAligned(bool aligned) { m_baselineAligned = aligned; }
    static void centreOnLine(QWidget *widget);
    // The first line moved down so that its baseline (with baseline alignment) lies this far below
    // the top; negative: the first line at the top.
    void setFirstBaseline(int baseline) { m_firstBaseline = baseline; }
    // The baseline of a widget's one line of text centred on a height of its own.
    static int centredTextBaseline(const QWidget *widget, int height);

    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;
    // An item's text baseline from its top, or -1 for an item centred on its line.
    int baselineOf(const QLayoutItem *item, const QSize &size) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
    bool m_centred = false;
    bool m_baselineAligned = false;
    int m_firstBaseline = -1;
};
