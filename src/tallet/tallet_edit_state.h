#pragma once

#include "tallet/tallet_form_state.h"

#include <QDateTime>

// The state of the timesheet entry editor: a deep copy of one stored entry, which the window edits
// (the caller's record never changes). Saving stores the copy as a new entry on the stored date in
// place of the old one, in one request, so a failure can never leave the entry archived without
// its replacement. The editor has no push listener: it shows the entry as it was opened.
class TalletEditState : public TalletFormState
{
    Q_OBJECT
public:
    TalletEditState(const LedgerModel &entry, std::shared_ptr<const EmployeeModel> employee,
                    QString windowKey, QObject *parent = nullptr);

    const LedgerModel &original() const { return m_original; }
    // The stored date in local time (the epoch for an entry without one).
    const QDateTime &entryDate() const { return m_entryDate; }

    // A rate in the entry's currency and a project.
    bool isSaveButtonEnabled() const override;
    // Sends the replacement and closes the window once it is stored; nothing while the gate is
    // shut or a save runs.
    void save() override;

private:
    LedgerModel m_original;
    QDateTime m_entryDate;
};
