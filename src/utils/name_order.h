#pragma once

#include <QList>
#include <QString>

#include <algorithm>

// Names in the alphabet of the program's language ("Çelik" after "Cem", "Şantiye" before "Ziraat",
// "Irmak" before "İnci" in Turkish), without regard to case, the order of every list and picker that
// sorts by name. Names that the alphabet holds equal fall back to their texts, then to the caller's
// tie, so that a list comes in one order whatever order its records arrived in.
namespace NameOrder {

// Below, at or above zero as `a` comes before, with or after `b`.
int compare(const QString &a, const QString &b);

// `items` sorted by the names `name` gives; `tie` (an id, say) orders equal names.
template<typename T, typename Name, typename Tie> void sort(QList<T> &items, const Name &name, const Tie &tie)
{
    std::stable_sort(items.begin(), items.end(), [&](const T &a, const T &b) {
        const int order = compare(name(a), name(b));
        return order != 0 ? order < 0 : tie(a) < tie(b);
    });
}

} // namespace NameOrder
