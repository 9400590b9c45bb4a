#pragma once

#include <QStyledItemDelegate>

#include <functional>

class Ripple;

// Draws the rows of the contractors page with `ContractorListItem::paint`, the push highlight's rings
// behind a highlighted row and the row whose menu is open on the raised surface colour.
class ContractorRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // `menuId`: the "_id" of the contractor whose menu is open (empty for none).
    ContractorRowDelegate(const Ripple &ripple, std::function<QString()> menuId, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const Ripple &m_ripple;
    std::function<QString()> m_menuId;
};
