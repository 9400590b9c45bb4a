#pragma once

#include "observable.h"

#include <QList>

// What the last change of an `ObservableList` did, so that a list model can update only the rows
// concerned instead of resetting itself.
struct ListChange
{
    enum Kind { Reset, Appended, Replaced, Removed };
    Kind kind = Reset;
    qsizetype row = -1; // the appended, replaced or removed row; -1 for Reset
};

// An observable list. Replacing the whole list, appending, replacing and removing an element each
// notify once.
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

    // Returns false, changing nothing, when `row` is outside the list.
    bool replaceAt(qsizetype row, T item)
    {
        if (row < 0 || row >= m_items.size())
            return false;
        m_items[row] = std::move(item);
        notify({ListChange::Replaced, row});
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
