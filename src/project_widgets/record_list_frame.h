#pragma once

#include "shell/controls/record_list_view.h"
#include "utils/observable.h"
#include "utils/record_changes.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AwaitingServiceNote;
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
// over the list of records, which gives way to the "no data" card while the list shown has no rows,
// or, while the list's load has not answered (the service away), to the note that its records are
// awaited from the service. A list loaded again keeps its place.
class RecordListFrame : public QObject
{
    Q_OBJECT
public:
    explicit RecordListFrame(QWidget *tab);

    ListHeaderBar *header() const { return m_header; }
    QToolButton *addButton() const;
    // Sets the header's title and add button's text and redraws the rows, for a language or theme change.
    void setTexts(const QString &title, const QString &addText);
    QListView *list() const { return m_list; }
    NoData *noData() const { return m_noData; }
    AwaitingServiceNote *awaitingNote() const { return m_awaiting; }

    // Shows `model`'s rows drawn by `delegate` as the tabs show their lists, named `name`, with the
    // rows doing `actions`.
    void setRows(QAbstractItemModel *model, QAbstractItemDelegate *delegate, const QString &name,
                 RecordRowActions actions);
    // Keeps the list or the empty card in view as `model`'s rows come and go.
    void follow(QAbstractItemModel *model);
    // Shows the list, or the empty card when the list's model has no rows.
    void showListOrEmpty();
    // Until `answered` holds, the list shows that its records are awaited from the service, whatever
    // rows it has; without it the list is always taken as answered.
    void awaitLoad(Observable<bool> &answered);

private:
    ListHeaderBar *m_header;
    QStackedLayout *m_stack;
    QListView *m_list;
    NoData *m_noData;
    AwaitingServiceNote *m_awaiting;
    bool m_answered = true;
};

// Has the list frame of `tab`, when it has one, await `answered`, when there is one (see
// RecordListFrame::awaitLoad), so that a list whose load has not answered says that it awaits the
// service, never that it is empty.
void awaitTabLoad(QWidget *tab, Observable<bool> *answered);

// The row menu of a list tab at `globalPos`: edit and delete, each only when allowed. `menuRow`
// holds the row while the menu is open and -1 after.
QMenu *showEditDeleteMenu(QWidget *tab, Observable<int> &menuRow, int row, const QPoint &globalPos,
                          std::function<void()> edit, std::function<void()> remove, bool canEdit = true,
                          bool canDelete = true);
// The same menu, not yet shown, for tabs that mark the row themselves; it deletes itself once closed.
QMenu *editDeleteMenu(QWidget *tab, std::function<void()> edit, std::function<void()> remove, bool canEdit,
                      bool canDelete);

// The pushed records of one kind that a list tab highlights: those of the notice under way and
// those whose rows have not shown yet.
struct PushedRowIds
{
    // The ids of the notice under way (empty outside one).
    std::function<QStringList()> current;
    // Ids of earlier notices whose rows have not shown yet.
    QSet<QString> waiting;
    // Ids whose rows played during the notice under way.
    QSet<QString> played;
};

// Plays the ring highlight once on the row of each pushed record when it shows in `model`, as the
// row comes or changes (at once when the tab applies the push, or once its loads have ended).
// `idRole` gives a row's record id.
void highlightPushedRows(QAbstractItemModel *model, int idRole, Ripple *ripple,
                         const std::shared_ptr<PushedRowIds> &pushed);

// The same for the pushed records of a kind. An id waits for its row until the next notice.
template<typename Record>
void highlightPushedRows(QAbstractItemModel *model, int idRole, Ripple *ripple,
                         RecordChanges<Record> &changes)
{
    const auto ids = [&changes] {
        QStringList list;
        for (const std::shared_ptr<Record> &record : changes.value())
            list.append(recordId(*record));
        return list;
    };
    auto pushed = std::make_shared<PushedRowIds>(PushedRowIds{ids, {}, {}});
    // Connected after the page's own listeners: the rows the notice brings have already played.
    changes.listen(ripple, [pushed, ids] {
        const QStringList current = ids();
        pushed->waiting = QSet<QString>(current.begin(), current.end()) - pushed->played;
        pushed->played.clear();
    });
    highlightPushedRows(model, idRole, ripple, pushed);
}
