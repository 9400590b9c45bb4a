/*
 * Holds the project editor's draft and a JSON snapshot taken at construction. Edits apply straight
 * to the draft, and hasUnsavedInput compares the draft's JSON with the snapshot. send hands the
 * draft, the snapshot, the window key and the saving flag to saveRecordAndClose.
 */
#include "projects/project_add_state.h"

#include "records/record_copy.h"
#include "shell/mdi/close_window.h"
#include "utils/app_locale.h"

ProjectAddState::ProjectAddState(std::shared_ptr<const ProjectModel> project, QString windowKey,
                                 QObject *parent)
    : QObject(parent), m_isNew(!project), m_windowKey(std::move(windowKey)),
      m_draft(project ? copyRecord(*project) : ProjectModel())
{
    if (m_isNew)
        m_draft.balance = CurrencyRates::zero();
    // At least one phone field shows.
    if (m_draft.phones.isEmpty())
        m_draft.phones = {QString()};
    // The snapshot is taken after the defaults above, so the zero balance and the empty phone
    // alone do not count as unsaved input.
    m_loaded = m_draft.toJson();
}

void ProjectAddState::edit(const std::function<void(ProjectModel &)> &change)
{
    // The change is applied in place, and no signal is sent.
    change(m_draft);
}

qint64 ProjectAddState::durationOf(const QString &text)
{
    bool ok = false;
    const qint64 days = text.toLongLong(&ok);
    // "12" gives 12 and "" gives 30; "0" gives 0, which durationCheck then refuses.
    return ok ? days : 30;
}

QString ProjectAddState::required(const QString &text)
{
    return text.isEmpty() ? AppLocale().getLang(QStringLiteral("Bu alan zorunludur"), QStringLiteral("L83"))
                          : QString();
}

QString ProjectAddState::durationCheck(const QString &text)
{
    if (text.isEmpty())
        return required(text);
    bool ok = false;
    const qint64 days = text.toLongLong(&ok);
    // Text that toLongLong cannot read, such as a number too large for qint64, fails the same way
    // zero does.
    return ok && days > 0
               ? QString()
               : AppLocale().getLang(QStringLiteral("Geçerli bir süre giriniz"), QStringLiteral("L185"));
}

void ProjectAddState::send(const QList<RecordField> &fields)
{
    saveRecordAndClose(this, m_isSaving,
                       {m_windowKey, QStringLiteral("projects"), m_draft.toJson(), m_loaded, fields,
                        readStored<ProjectModel>});
}

bool ProjectAddState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(m_draft.toJson(), m_loaded);
}
