#pragma once

#include "utils/global_state.h"
#include "utils/sort_manager.h"

#include <QObject>

class DesktopNavigatorController;

// What a list page of the home frame shows: the filter ("active", "inactive", or any other value for
// every record), the search text, the sort order, the counts of active and passive records, and the
// record highlighted for 800 ms after its push. The page rebuilds whenever one of these changes.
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

Q_SIGNALS:
    // The shown list and the counts were worked out anew.
    void rebuilt();

protected:
    explicit ListPageStateBase(QObject *parent);

    // Each push plays the highlight again, the same record's included.
    void highlight(const QString &id);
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
};

// The list page of one kind of record of a global list, by "name", "created_at" and "archived". The
// order is kept under the page's preference key; the stored one applies from the first build. A
// subclass may leave records out of the page altogether (`isListed`) and narrow the shown ones to
// those the user may see (`visible`); it calls `start` at the end of its constructor.
template<typename Record> class ListPageState : public ListPageStateBase
{
public:
    using Records = QList<std::shared_ptr<Record>>;

    void updateSortOption(SortOption option) override
    {
        m_sortManager.setCurrentSort(option);
        m_sortManager.saveSortPreference();
        m_currentSort.set(option);
    }
    const Records &shown() const { return m_shown; }

protected:
    ListPageState(const QString &prefsKey, RecordList<Record> &list, RecordObservable<Record> &pushed,
                  QObject *parent)
        : ListPageStateBase(parent), m_list(list), m_pushed(pushed),
          m_sortManager(SortOption::nameAsc, prefsKey)
    {}

    virtual bool isListed(const Record &) const { return true; }
    virtual Records visible(const Records &listed) const { return listed; }

    void start()
    {
        m_sortManager.loadSortPreference();
        m_currentSort.set(m_sortManager.currentSort());
        for (ObservableBase *source :
             std::initializer_list<ObservableBase *>{&m_list, &m_filter, &m_search, &m_currentSort})
            connect(source, &ObservableBase::changed, this, [this] { rebuild(); });
        m_pushed.listen(this, [this](const std::shared_ptr<Record> &record) {
            if (record && record->id)
                highlight(*record->id);
        });
        rebuild();
    }

private:
    void rebuild()
    {
        Records listed;
        m_activeCount = m_passiveCount = 0;
        for (const std::shared_ptr<Record> &record : m_list.value()) {
            if (!record || !isListed(*record))
                continue;
            ++(record->archived.value_or(false) ? m_passiveCount : m_activeCount);
            listed.append(record);
        }
        const QString search = m_search.value().toLower();
        Records kept;
        for (const std::shared_ptr<Record> &record : visible(listed)) {
            if (!passesFilter(record->archived.value_or(false)))
                continue;
            // An unnamed record never matches a search.
            if (!search.isEmpty() && !(record->name && record->name->toLower().contains(search)))
                continue;
            kept.append(record);
        }
        m_shown = m_sortManager.sortList(
            kept,
            [](const std::shared_ptr<Record> &r) {
                return r->createdAt ? QVariant(*r->createdAt) : QVariant();
            },
            [](const std::shared_ptr<Record> &r) { return r->name.value_or(QString()); });
        Q_EMIT rebuilt();
    }

    RecordList<Record> &m_list;
    RecordObservable<Record> &m_pushed;
    SortManager<std::shared_ptr<Record>> m_sortManager;
    Records m_shown;
};
