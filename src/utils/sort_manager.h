#pragma once

#include "sort_option.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The preference keys of the list pages' orders.
inline const QString employeeListSortKey = QStringLiteral("employee_list_sort");
inline const QString projectListSortKey = QStringLiteral("project_list_sort");
inline const QString contractorListSortKey = QStringLiteral("contractor_list_sort");
inline const QString accountListSortKey = QStringLiteral("account_list_sort");

// One list page's sort order, remembered under the page's own preference key.
class SortManagerBase
{
public:
    SortManagerBase(SortOption initial, const QString &prefsKey);

    SortOption currentSort() const { return m_currentSort; }
    void setCurrentSort(SortOption option) { m_currentSort = option; }
    QString prefsKey() const { return m_prefsKey; }

    // Adopts the stored order when one from 0 to 3 is stored; otherwise keeps the current one.
    void loadSortPreference();
    void saveSortPreference() const;

    struct SortKey
    {
        QString name;                  // in the language's alphabet (NameOrder)
        std::optional<qint64> instant; // milliseconds since the epoch; none sorts last
    };

    // Whether `a` comes strictly before `b` in the current order.
    bool before(const SortKey &a, const SortKey &b) const;

protected:
    bool sortsByName() const;
    static SortKey nameKey(const QString &name);
    // An integer (milliseconds since the epoch) or a date-time; anything else counts as no date.
    static SortKey dateKey(const QVariant &date);
    // The positions of the keys in the current order.
    QList<qsizetype> order(const QList<SortKey> &keys) const;

private:
    SortOption m_currentSort;
    QString m_prefsKey;
};

template<typename T> class SortManager : public SortManagerBase
{
public:
    using SortManagerBase::SortManagerBase;

    // The key of one item in the current order.
    SortKey key(const T &item, const std::function<QVariant(const T &)> &date,
                const std::function<QString(const T &)> &name) const
    {
        return sortsByName() ? nameKey(name(item)) : dateKey(date(item));
    }

    // A sorted copy of the list (items with equal keys in their list order); the list itself keeps
    // its order.
    QList<T> sortList(const QList<T> &list, const std::function<QVariant(const T &)> &date,
                      const std::function<QString(const T &)> &name) const
    {
        QList<SortKey> keys;
        keys.reserve(list.size());
        for (const T &item : list)
            keys.append(key(item, date, name));
        QList<T> sorted;
        sorted.reserve(list.size());
        for (qsizetype index : order(keys))
            sorted.append(list.at(index));
        return sorted;
    }

    // Whether `a` comes before `b` in the current order: the comparison `sortList` sorts by, for
    // sorted views that place items one at a time.
    bool lessThan(const T &a, const T &b, const std::function<QVariant(const T &)> &date,
                  const std::function<QString(const T &)> &name) const
    {
        return before(key(a, date, name), key(b, date, name));
    }
};
