#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTimer>

class QAbstractItemView;

// The taps and menu requests of a list's rows: a click (or Enter and Space on the current row) taps
// it; a secondary click, a press held for half a second (at its start) or the keyboard's menu key
// asks for its menu at the pointer (or at the row).
class RowGestures : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    explicit RowGestures(QAbstractItemView *view);

Q_SIGNALS:
    void tapped(const QModelIndex &index);
    void menuRequested(const QModelIndex &index, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onViewportEvent(QEvent *event);
    bool onKey(QEvent *event);

    QAbstractItemView *m_view;
    // The view's viewport as it was given: the filter compares with it without asking the view,
    // which may be half destroyed when its viewport's last events arrive.
    QObject *m_viewport;
    QTimer m_hold;
    QPersistentModelIndex m_pressed;
    QPoint m_pressAt;
    bool m_held = false;
};
