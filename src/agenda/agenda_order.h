#pragma once

#include "records/agenda_model.h"

#include <QList>
#include <QStringList>

#include <memory>

// The order in which the agenda page lists the agendas: the employees' agenda first, the others
// oldest first as they stood when the page started, later arrivals at the end. The global list is
// never reordered; this keeps the page's own order of ids.
class AgendaOrder
{
public:
    using Agendas = QList<std::shared_ptr<AgendaModel>>;
    static inline const QString kEmployees = QStringLiteral("agenda/employees");

    // Learns the agendas not seen yet: the first non-empty list sorted by "created_at", later
    // ones appended in list order.
    void update(const Agendas &agendas);
    // The agendas of `agendas` that are not archived, in the page's order; with a search text only
    // those whose name holds it, ignoring case (the employees' agenda always).
    Agendas listed(const Agendas &agendas, const QString &search = {}) const;

private:
    QStringList m_order;
};
