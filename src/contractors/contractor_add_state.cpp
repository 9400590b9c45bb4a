/*
 * Holds the contractor form's working copy. The constructor copies the given contractor or builds
 * a new one, `edit` lets the form change the copy in place, and `send` stamps it and hands the
 * whole copy to saveRecordAndClose, together with the JSON the form opened with. That opening JSON
 * is also what hasUnsavedInput compares the current copy against.
 */
#include "contractors/contractor_add_state.h"

#include "records/record_copy.h"
#include "shell/mdi/close_window.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"

namespace {

ContractorModel newContractor()
{
    // One clock reading serves both stamps, so a new contractor's created and updated times are
    // equal.
    const qint64 now = Clock::nowMs();
    ContractorModel contractor;
    contractor.archived = false;
    contractor.createdAt = now;
    contractor.updatedAt = now;
    contractor.createdBy = currentUserId();
    contractor.updatedBy = currentUserId();
    return contractor;
}

} // namespace

ContractorAddState::ContractorAddState(std::shared_ptr<const ContractorModel> contractor, QString windowKey,
                                       QObject *parent)
    : QObject(parent), m_isNew(!contractor), m_windowKey(std::move(windowKey)),
      m_contractor(contractor ? copyRecord(*contractor) : newContractor())
{
    // At least one phone row shows.
    if (m_contractor.phones.isEmpty())
        m_contractor.phones = {QString()};
    // Taken after the empty phone row is added, so that row is part of the baseline and an
    // untouched form matches it.
    m_loaded = m_contractor.toJson();
}

void ContractorAddState::edit(const std::function<void(ContractorModel &)> &change)
{
    change(m_contractor);
}

QString ContractorAddState::validateIsEmpty(const QString &text)
{
    return text.isEmpty()
               ? AppLocale().getLang(QStringLiteral("Bu alan boş bırakılamaz"), QStringLiteral("L81"))
               : QString();
}

void ContractorAddState::send(const QList<RecordField> &fields)
{
    // A second press while a save runs does nothing; m_saving is the flag saveRecordAndClose is
    // given.
    if (m_saving.value())
        return;
    // The update stamps are set just before sending, so they reflect the moment of the save rather
    // than the moment the form opened.
    m_contractor.updatedAt = Clock::nowMs();
    m_contractor.updatedBy = currentUserId();
    saveRecordAndClose(this, m_saving,
                       {m_windowKey, QStringLiteral("contractors"), m_contractor.toJson(), m_loaded, fields,
                        readStored<ContractorModel>});
}

bool ContractorAddState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(m_contractor.toJson(), m_loaded);
}
