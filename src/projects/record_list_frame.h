#pragma once

#include "shell/controls/record_list_view.h"
#include "utils/observable.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class ListHeaderBar;
class NoData;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class QMenu;
class QPoint;
class QStackedLayout;
class QToolButton;
class QWidget;
class Ripple;

// The frame of a list tab of the project page, laid out on the tab (which owns it): the header bar
// over the list of records, which gives way to the "no data" card while the list shown has no rows.
class RecordListFrame : public QObject
{
public:
    explicit RecordListFrame(QWidget *tab);

    ListHeaderBar *header() const { return m_header; }
    QToolButton *addButton() const;
    // Sets the header's title and add button's text and redraws the rows, for a language or theme change.
    void setTexts(const QString &title, const QString &addText);
    QListView *list() const { return m_list; }
    NoData *noData() const { return m_noData; }

    // Shows `model`'s rows drawn by `delegate` as the tabs show their lists, named `name`, with the
    // rows doing `actions`.
    void setRows(QAbstractItemModel *model, QAbstractItemDelegate *delegate, const QString &name,
                 RecordRowActions actions);
    // Keeps the list or the empty card in view as `model`'s rows come and go.
    void follow(QAbstractItemModel *model);
    // Shows the list, or the empty card when the list's model has no rows.
    void showListOrEmpty();

private:
    ListHeaderBar *m_header;
    QStackedLayout *m_stack;
    QListView *m_list;
    NoData *m_noData;
};

// The row menu of a list tab at `globalPos`: edit and delete, each only when allowed. `menuRow`
// holds the row while the menu is open and -1 after.
QMenu *showEditDeleteMenu(QWidget *tab, Observable<int> &menuRow, int row, const QPoint &globalPos,
                          std::function<void()> edit, std::function<void()> remove, bool canEdit = true,
                          bool canDelete = true);
// The same menu, not yet shown, for tabs that mark the row themselves; it deletes itself once closed.
QMenu *editDeleteMenu(QWidget *tab, std::function<void()> edit, std::function<void()> remove, bool canEdit,
                      bool canDelete);

// Plays the ring highlight once on the row of the pushed record (`pushedId`) when it shows in
// `model`, now or as a row comes or changes; then runs `shown`. `idRole` gives a row's record id.
void highlightPushedRows(QAbstractItemModel *model, int idRole, Ripple *ripple,
                         std::function<QString()> pushedId, std::function<void()> shown);

// The same for the last pushed record of a kind: once its row has played, `pushed` goes back to a
// blank record unless another push has come since. Done after the current change has reached every
// listener, so none of them misses the pushed record.
template<typename Record>
void highlightPushedRows(QAbstractItemModel *model, int idRole, Ripple *ripple,
                         Observable<std::shared_ptr<Record>> &pushed)
{
    highlightPushedRows(
        model, idRole, ripple,
        [&pushed] {
            const std::shared_ptr<Record> record = pushed.value();
            return record ? record->id.value_or(QString()) : QString();
        },
        [&pushed] {
            QTimer::singleShot(0, &pushed, [&pushed, shown = pushed.value()] {
                if (pushed.value() == shown)
                    pushed.set(std::make_shared<Record>());
            });
        });
}
