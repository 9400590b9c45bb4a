#pragma once

#include "utils/global_state.h"
#include "utils/search_text.h"
#include "utils/sort_manager.h"

#include <QHash>
#include <QObject>

class DesktopNavigatorController;

// What a list page of the home frame shows: the filter ("active", "inactive", or any other value for
// every record), the search text, the sort order, the counts of active and passive records, and the
// records highlighted for 800 ms after their push. The page shows its rows and counts anew on each
// rebuild.
class ListPageStateBase : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHighlightMs = 800;

    DesktopNavigatorController *navigator() const { return m_navigator; }
    Observable<QString> &filter() { return m_filter; }
    Observable<QString> &search() { return m_search; }
    Observable<QString> &highlightedId() { return m_highlightedId; }
    Observable<SortOption> &currentSort() { return m_currentSort; }
    int activeCount() const { return m_activeCount; }
    int passiveCount() const { return m_passiveCount; }
    // Sets the order and stores it.
    virtual void updateSortOption(SortOption option) = 0;

    // Highlights the record's row: each call plays the highlight again, the same record's included,
    // and the record stays highlighted until 800 ms after its last call. `highlightedId` names the
    // latest record highlighted while any of them is.
    void highlight(const QString &id);
    bool isHighlighted(const QString &id) const { return m_highlights.value(id) > 0; }

Q_SIGNALS:
    // The shown list or the counts were worked out anew.
    void rebuilt();

protected:
    explicit ListPageStateBase(QObject *parent);

    // Sets the counts and tells the page when they change.
    void setCounts(int active, int passive);
    // Whether a record passes the filter.
    bool passesFilter(bool archived) const;

    Observable<QString> m_filter{QStringLiteral("active")};
    Observable<QString> m_search;
    Observable<SortOption> m_currentSort{SortOption::nameAsc};
    int m_activeCount = 0;
    int m_passiveCount = 0;

private:
    DesktopNavigatorController *m_navigator;
    Observable<QString> m_highlightedId;
    QHash<QString, int> m_highlights; // the calls still running, by record
};

// A list page's state whose order is kept under the page's preference key; the stored order applies
// from the first build.
template<typename Record> class SortedListPageState : public ListPageStateBase
{
public:
    using Sorter = SortManager<std::shared_ptr<Record>>;

    void updateSortOption(SortOption option) override
    {
        m_sortManager.setCurrentSort(option);
        m_sortManager.saveSortPreference();
        m_currentSort.set(option);
    }

    // Highlights the row of each pushed record that has an "_id".
    void highlightEach(const QList<std::shared_ptr<Record>> &pushed)
    {
        for (const std::shared_ptr<Record> &record : pushed) {
            if (record->id)
                highlight(*record->id);
        }
    }

protected:
    SortedListPageState(const QString &prefsKey, QObject *parent)
        : ListPageStateBase(parent), m_sortManager(SortOption::nameAsc, prefsKey)
    {
        m_sortManager.loadSortPreference();
        m_currentSort.set(m_sortManager.currentSort());
    }

    Sorter m_sortManager;
};

// The list page of one kind of record of a global list, by "name", "created_at" and "archived". A
// subclass may leave records out of the page altogether (`isListed`) and narrow the shown ones to
// those the user may see (`visible`); it calls `start` at the end of its constructor.
template<typename Record> class ListPageState : public SortedListPageState<Record>
{
public:
    using Records = QList<std::shared_ptr<Record>>;

    const Records &shown() const { return m_shown; }

protected:
    ListPageState(const QString &prefsKey, RecordList<Record> &list, RecordChanges<Record> &pushed,
                  QObject *parent)
        : SortedListPageState<Record>(prefsKey, parent), m_list(list), m_pushed(pushed)
    {}

    virtual bool isListed(const Record &) const { return true; }
    virtual Records visible(const Records &listed) const { return listed; }

    void start()
    {
        for (ObservableBase *source : std::initializer_list<ObservableBase *>{
                 &m_list, &this->m_filter, &this->m_search, &this->m_currentSort})
            QObject::connect(source, &ObservableBase::changed, this, [this] { rebuild(); });
        m_pushed.listen(this, [this](const Records &changed) { this->highlightEach(changed); });
        rebuild();
    }

private:
    void rebuild()
    {
        Records listed;
        this->m_activeCount = this->m_passiveCount = 0;
        for (const std::shared_ptr<Record> &record : m_list.value()) {
            if (!record || !isListed(*record))
                continue;
            ++(record->archived.value_or(false) ? this->m_passiveCount : this->m_activeCount);
            listed.append(record);
        }
        const QString search = SearchText::fold(this->m_search.value());
        Records kept;
        for (const std::shared_ptr<Record> &record : visible(listed)) {
            if (!this->passesFilter(record->archived.value_or(false)))
                continue;
            // An unnamed record never matches a search.
            if (!search.isEmpty() && !(record->name && SearchText::contains(*record->name, search)))
                continue;
            kept.append(record);
        }
        m_shown = this->m_sortManager.sortList(
            kept,
            [](const std::shared_ptr<Record> &r) {
                return r->createdAt ? QVariant(*r->createdAt) : QVariant();
            },
            [](const std::shared_ptr<Record> &r) { return r->name.value_or(QString()); });
        Q_EMIT this->rebuilt();
    }

    RecordList<Record> &m_list;
    RecordChanges<Record> &m_pushed;
    Records m_shown;
};
