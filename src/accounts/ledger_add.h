#pragma once

#include "accounts/ledger_add_state.h"
#include "accounts/ledger_form_view.h"

// The named values of `LedgerAdd::open`.
struct LedgerAddOptions
{
    bool isExpense = false;
    std::optional<QString> selectedCurrency{};
    bool sourceEnabled = true;
    bool targetEnabled = true;
};

// The form through which every money movement is booked: a transfer, an income, an expense, a
// payment to an employee, from a project or to a contractor's project link. A call of `open` with
// the same values as a form still open raises that form instead of opening a second one.
class LedgerAdd : public LedgerFormView
{
    Q_OBJECT
public:
    using Options = LedgerAddOptions;

    // Opens a new form in an inner window; either end may be absent (to be picked) or given.
    static void open(const std::optional<QString> &sourceId, const std::optional<QString> &targetId,
                     bool swappable, SourceListType sourceType, SourceListType targetType,
                     const FormTitle &title, const Options &options = {});

    LedgerAdd(const LedgerAddState::Opening &opening, const LedgerFormState::Flags &flags,
              const FormTitle &title, const QString &windowKey, QWidget *parent = nullptr);
};
