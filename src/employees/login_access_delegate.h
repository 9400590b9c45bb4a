#pragma once

#include <QStyledItemDelegate>

// A row of a login's visible employees or projects: the avatar (the employee's, or a pink circle
// with a city symbol), the name over the e-mail, and a remove button at the end whose press is
// reported by `removeRequested`.
class LoginAccessDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the remove button of the row in `rowRect` lies.
    static QRect removeButtonRect(const QRect &rowRect);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void removeRequested(const QString &id);
};
