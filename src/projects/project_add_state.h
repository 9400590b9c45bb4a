#pragma once

#include "records/project_model.h"
#include "utils/observable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

struct RecordField;

// What the project form edits: a private copy of the project (a new one starts with five zero
// balances), the key of its window and the saving flag.
class ProjectAddState : public QObject
{
    Q_OBJECT
public:
    ProjectAddState(std::shared_ptr<const ProjectModel> project, QString windowKey,
                    QObject *parent = nullptr);

    bool isNew() const { return m_isNew; }
    // Whether the form holds input the user typed and did not save.
    bool hasUnsavedInput() const;
    const QString &windowKey() const { return m_windowKey; }
    const ProjectModel &draft() const { return m_draft; }
    void edit(const std::function<void(ProjectModel &draft)> &change);
    Observable<bool> &isSaving() { return m_isSaving; }

    // The duration as the form's field holds it: the whole number, or 30 when it is none.
    static qint64 durationOf(const QString &text);
    // The field's checks; each gives the message to show, empty when the text passes.
    static QString required(const QString &text);
    static QString durationCheck(const QString &text);

    // Sends the copy; closes the window once stored and clears the flag when refused. `fields` are
    // the form's, for the question after a conflict.
    void send(const QList<RecordField> &fields);

private:
    bool m_isNew;
    QString m_windowKey;
    ProjectModel m_draft;
    QJsonObject m_loaded; // the copy as the form opened with it
    Observable<bool> m_isSaving{false};
};
