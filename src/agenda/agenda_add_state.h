#pragma once

#include "records/agenda_model.h"
#include "utils/observable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <optional>

struct RecordField;

// What the agenda form edits: a copy of the agenda (or an empty one) and the saving flag.
class AgendaAddState : public QObject
{
    Q_OBJECT
public:
    AgendaAddState(const std::optional<AgendaModel> &agenda, const QString &windowKey,
                   QObject *parent = nullptr);

    bool isEditing() const { return m_editing; }
    const AgendaModel &draft() const { return m_draft; }
    void setName(const QString &name) { m_draft.name = name; }
    Observable<bool> &saving() { return m_saving; }
    // Whether the form holds input the user typed and did not save.
    bool hasUnsavedInput() const;

    // Sends the agenda; the window closes once the service has stored it. `fields` are the form's,
    // for the question after a conflict.
    void send(const QList<RecordField> &fields);

private:
    bool m_editing;
    AgendaModel m_draft;
    QJsonObject m_loaded; // the copy as the form opened with it
    QString m_windowKey;
    Observable<bool> m_saving{false};
};
