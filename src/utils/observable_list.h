#pragma once

#include "observable.h"

#include <QList>

#include <algorithm>

// What the last change of an `ObservableList` did, so that a list model can update only the rows
// concerned instead of resetting itself.
struct ListChange
{
    enum Kind { Reset, Appended, Inserted, Replaced, Removed };
    Kind kind = Reset;
    qsizetype row = -1;  // the appended, inserted, first replaced or removed row; -1 for Reset
    qsizetype count = 1; // the rows replaced from `row` on; 1 for the other kinds
};

// An observable list. Replacing the whole list, appending, inserting, replacing one element or a
// run of elements and removing an element each notify once.
template<typename T> class ObservableList : public ListenableObservable<ObservableList<T>>
{
public:
    using ListenableObservable<ObservableList<T>>::ListenableObservable;

    const QList<T> &value() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const T &at(qsizetype row) const { return m_items.at(row); }
    ListChange lastChange() const { return m_lastChange; }

    void replaceAll(QList<T> items)
    {
        m_items = std::move(items);
        notify({ListChange::Reset, -1});
    }

    void append(T item)
    {
        m_items.append(std::move(item));
        notify({ListChange::Appended, m_items.size() - 1});
    }

    // Inserts before `row` (at the end for the list's size). Returns false, changing nothing, when
    // `row` is outside [0, size].
    bool insertAt(qsizetype row, T item)
    {
        if (row < 0 || row > m_items.size())
            return false;
        m_items.insert(row, std::move(item));
        notify({ListChange::Inserted, row});
        return true;
    }

    // Returns false, changing nothing, when `row` is outside the list.
    bool replaceAt(qsizetype row, T item)
    {
        if (row < 0 || row >= m_items.size())
            return false;
        m_items[row] = std::move(item);
        notify({ListChange::Replaced, row});
        return true;
    }

    // Replaces the elements from `first` on with `items`, one notice for the whole run. Returns false,
    // changing nothing, when the run does not lie inside the list or is empty.
    bool replaceRange(qsizetype first, QList<T> items)
    {
        const qsizetype count = items.size();
        if (count == 0 || first < 0 || first + count > m_items.size())
            return false;
        std::move(items.begin(), items.end(), m_items.begin() + first);
        notify({ListChange::Replaced, first, count});
        return true;
    }

    // Returns false, changing nothing, when `row` is outside the list. Listeners see the list
    // without the element; the change names the row it held.
    bool removeAt(qsizetype row)
    {
        if (row < 0 || row >= m_items.size())
            return false;
        m_items.removeAt(row);
        notify({ListChange::Removed, row});
        return true;
    }

private:
    void notify(ListChange change)
    {
        m_lastChange = change;
        Q_EMIT this->changed();
    }

    QList<T> m_items;
    ListChange m_lastChange;
};
