#pragma once

#include "accounts/ledger_edit_state.h"
#include "accounts/ledger_form_view.h"

// The named values of `LedgerEdit::open`.
struct LedgerEditOptions
{
    bool isExpense = false;
    bool sourceEnabled = true;
};

// The editor of one booked money movement (timesheet entries have their own editor). It edits a deep
// copy; saving stores the copy as a new record in place of the old one. Each call of `open` opens a
// window of its own.
class LedgerEdit : public LedgerFormView
{
    Q_OBJECT
public:
    using Options = LedgerEditOptions;

    static void open(const LedgerModel &record, bool swappable, bool targetEnabled, const FormTitle &title,
                     const Options &options = {});

    LedgerEdit(const LedgerModel &record, const LedgerFormState::Flags &flags, const FormTitle &title,
               const QString &windowKey, QWidget *parent = nullptr);

    LedgerEditState &editState() const { return static_cast<LedgerEditState &>(state()); }
};
