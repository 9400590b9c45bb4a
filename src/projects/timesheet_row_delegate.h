#pragma once

#include <QSet>
#include <QStyledItemDelegate>

#include <functional>

// Draws the rows of the project's timesheets tab with `ProjectTimesheetRow::paint`: tinted while
// the entry is selected or its menu is open, with a check box in selection mode.
class TimesheetRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    struct Source
    {
        std::function<bool()> selectionMode;
        std::function<bool(const QString &id)> isSelected;
        std::function<QString()> menuId;
    };

    explicit TimesheetRowDelegate(Source source, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Source m_source;
};
