/*
 * Turns each item into a key holding either its name or its instant, depending on whether the
 * current order sorts by name, and orders by those keys: names through NameOrder, instants oldest
 * or newest first. `order` sorts positions rather than items, so SortManager can copy its list in
 * that order. The order itself is kept in LocalDB's store under the page's key as the enum's
 * position.
 */
#include "sort_manager.h"

#include "local_db.h"
#include "name_order.h"

#include <QDateTime>
#include <QSettings>

#include <algorithm>
#include <numeric>

SortManagerBase::SortManagerBase(SortOption initial, const QString &prefsKey)
    : m_currentSort(initial), m_prefsKey(prefsKey)
{}

void SortManagerBase::loadSortPreference()
{
    bool ok = false;
    const int index = LocalDB::instance().store().value(m_prefsKey).toInt(&ok);
    // A stored value that is not an integer, or lies outside the enum's positions, leaves the
    // current order as it was.
    if (ok && index >= 0 && index < sortOptionCount)
        m_currentSort = static_cast<SortOption>(index);
}

void SortManagerBase::saveSortPreference() const
{
    LocalDB::instance().store().setValue(m_prefsKey, static_cast<int>(m_currentSort));
}

bool SortManagerBase::sortsByName() const
{
    return m_currentSort == SortOption::nameAsc || m_currentSort == SortOption::nameDesc;
}

SortManagerBase::SortKey SortManagerBase::nameKey(const QString &name)
{
    return {name, std::nullopt};
}

SortManagerBase::SortKey SortManagerBase::dateKey(const QVariant &date)
{
    switch (date.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return {{}, date.toLongLong()};
    case QMetaType::QDateTime: {
        const QDateTime moment = date.toDateTime();
        if (moment.isValid())
            return {{}, moment.toMSecsSinceEpoch()};
        break;
    }
    default:
        break;
    }
    return {};
}

bool SortManagerBase::before(const SortKey &a, const SortKey &b) const
{
    const auto dated = [&](bool newestFirst) {
        // Undated keys go last in both directions: `a` comes first only when it alone has an
        // instant, so two undated keys tie.
        if (!a.instant || !b.instant)
            return a.instant.has_value() && !b.instant;
        return newestFirst ? *a.instant > *b.instant : *a.instant < *b.instant;
    };
    switch (m_currentSort) {
    case SortOption::nameAsc:
        return NameOrder::compare(a.name, b.name) < 0;
    case SortOption::nameDesc:
        return NameOrder::compare(b.name, a.name) < 0;
    case SortOption::dateOldest:
        return dated(false);
    case SortOption::dateNewest:
        return dated(true);
    }
    return false;
}

QList<qsizetype> SortManagerBase::order(const QList<SortKey> &keys) const
{
    QList<qsizetype> positions(keys.size());
    // Positions start as 0..n−1 and the stable sort keeps tied keys in that order: dateOldest over
    // instants [none, 3, 1] gives [2, 1, 0].
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](qsizetype left, qsizetype right) { return before(keys.at(left), keys.at(right)); });
    return positions;
}
