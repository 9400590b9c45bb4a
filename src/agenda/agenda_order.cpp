/*
 * Keeps the page's own list of agenda ids: update appends ids not seen yet, and listed filters the
 * given agendas through that list, putting the employees' agenda first.
 */
#include "agenda/agenda_order.h"

#include "utils/search_text.h"

#include <QHash>

#include <algorithm>

void AgendaOrder::update(const Agendas &agendas)
{
    const bool first = m_order.isEmpty();
    Agendas fresh;
    for (const auto &agenda : agendas)
        if (agenda->id && !m_order.contains(*agenda->id))
            fresh.append(agenda);
    // Only the first learned list is sorted; a missing created_at counts as 0 and sorts first, and
    // ties keep their list order.
    if (first)
        std::stable_sort(fresh.begin(), fresh.end(), [](const auto &a, const auto &b) {
            return a->createdAt.value_or(0) < b->createdAt.value_or(0);
        });
    // The check repeats so an id appearing twice in one list is added once.
    for (const auto &agenda : fresh)
        if (!m_order.contains(*agenda->id))
            m_order.append(*agenda->id);
}

AgendaOrder::Agendas AgendaOrder::listed(const Agendas &agendas, const QString &search) const
{
    QHash<QString, std::shared_ptr<AgendaModel>> byId;
    for (const auto &agenda : agendas)
        if (agenda->id && !agenda->archived.value_or(false))
            byId.insert(*agenda->id, agenda);
    const QString needle = SearchText::fold(search);
    Agendas result;
    if (const auto employees = byId.value(kEmployees))
        result.append(employees);
    for (const QString &id : m_order) {
        const auto agenda = byId.value(id);
        // Archived or vanished agendas are skipped, and agendas never passed to update are not
        // listed.
        if (!agenda || id == kEmployees)
            continue;
        if (SearchText::contains(agenda->name.value_or(QString()), needle))
            result.append(agenda);
    }
    return result;
}
