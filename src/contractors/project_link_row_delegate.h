#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Draws the rows of a contractor's page with `ProjectLinkListItem::paint`, the row whose menu is
// open on the high surface colour.
class ProjectLinkRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ProjectLinkRowDelegate(std::function<int()> menuRow, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<int()> m_menuRow;
};
