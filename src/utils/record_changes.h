#pragma once

#include "observable.h"
#include "records/records_by_id.h"

#include <QList>

#include <memory>

// The records of one collection that the service has pushed, told to the listeners together: a
// notice carries every record that changed since the last one (a whole pushed frame, or a burst of
// frames when the collection is debounced), in the order they arrived, so that no listener misses a
// record because another one came right after it. Nothing is kept between notices: a screen that
// opens later reads the global lists or loads what it shows.
//
// A listener that takes an argument receives the records of the notice:
//
//     employeeChanges().listen(this, [this](const RecordChanges<EmployeeModel>::Records &changed) {
//         if (const auto pushed = latestWithId(changed, shownId))
//             show(pushed);
//     });
template<typename Record> class RecordChanges : public ListenableObservable<RecordChanges<Record>>
{
public:
    using Records = QList<std::shared_ptr<Record>>;

    using ListenableObservable<RecordChanges<Record>>::ListenableObservable;

    // The records of the notice under way; empty outside a notice.
    const Records &value() const { return *m_current; }

    // Tells every listener of `records`; nothing for none. A listener may announce again: the inner
    // notice ends before the outer one goes on.
    void announce(const Records &records)
    {
        if (records.isEmpty())
            return;
        const Records *outer = m_current;
        m_current = &records;
        Q_EMIT this->changed();
        m_current = outer;
    }

private:
    static inline const Records s_none;
    const Records *m_current = &s_none;
};

// The last of `records` with the "_id" `id`; null when none has it (or `id` is empty).
template<typename Record>
std::shared_ptr<Record> latestWithId(const QList<std::shared_ptr<Record>> &records, const QString &id)
{
    if (id.isEmpty())
        return nullptr;
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if (*it && recordId(**it) == id)
            return *it;
    }
    return nullptr;
}
