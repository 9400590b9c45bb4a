/*
 * Holds the agenda form's draft together with its JSON as first loaded, so unsaved input is a
 * comparison of the two. send passes both to the shared save-and-close routine, which drives the
 * saving flag.
 */
#include "agenda/agenda_add_state.h"

#include "records/record_copy.h"
#include "shell/mdi/close_window.h"

// m_loaded is taken from m_draft after the copy is made, which relies on m_draft being declared
// before m_loaded.
AgendaAddState::AgendaAddState(const std::optional<AgendaModel> &agenda, const QString &windowKey,
                               QObject *parent)
    : QObject(parent), m_editing(agenda.has_value()), m_draft(agenda ? copyRecord(*agenda) : AgendaModel{}),
      m_loaded(m_draft.toJson()), m_windowKey(windowKey)
{}

void AgendaAddState::send(const QList<RecordField> &fields)
{
    saveRecordAndClose(
        this, m_saving,
        {m_windowKey, QStringLiteral("agenda"), m_draft.toJson(), m_loaded, fields, readStored<AgendaModel>});
}

bool AgendaAddState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(m_draft.toJson(), m_loaded);
}
