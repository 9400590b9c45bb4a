#pragma once

#include <QString>

#include <functional>

class QAbstractItemModel;
class QListView;
class QModelIndex;
class QObject;
class QPoint;

// Sets up a tab's list of records as the tabs show them: uniform rows without a frame or a selection,
// scrolling by pixels, on the card's background, named `name` for assistive tools. A right-click
// (or the keyboard's menu key, for the current row) runs `openMenu` with the row and the global point
// where the menu belongs; `context` ends the connection.
void setUpRecordListView(QListView *list, const QString &name, const QObject *context,
                         std::function<void(int row, const QPoint &globalPos)> openMenu);

// What a list's row does; an action left empty does nothing.
struct RecordRowActions
{
    std::function<void(int row)> tap;    // a click, Return, Enter or Space
    std::function<void(int row)> edit;   // F2
    std::function<void(int row)> remove; // Delete
    // A right-click, or the menu key for the current row, with the global point of the menu.
    std::function<void(int row, const QPoint &globalPos)> openMenu;
};

// The same set-up, with the rows doing `actions`: a click or the keys of `RecordRowActions` on the
// current row run its action; a key whose action is empty goes on to the list.
void setUpRecordListView(QListView *list, const QString &name, const QObject *context,
                         RecordRowActions actions);

// The role under which the models of record lists give a row's record "_id".
constexpr int kRecordIdRole = Qt::UserRole + 1;

// The row of the model whose record has the "_id"; invalid for none (or an empty id).
QModelIndex rowWithId(const QAbstractItemModel *model, const QString &id);

// A reset of the rows of the list's model (a list loaded again, as after a reconnection of the push
// channel) keeps the list's place: the record at the top stays there, as far scrolled past as it was,
// and the current row stays on its record, even when rows above them came or went. Without that
// record the list stays scrolled as far as it was. `context` ends the connections.
void keepPlaceOnReset(QListView *list, const QObject *context);
