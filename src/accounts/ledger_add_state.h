#pragma once

#include "accounts/ledger_form_state.h"

#include <optional>

// The state of the ledger entry form: a new entry between the ends the opener gave (either may be
// absent), dated at the moment the form opened.
class LedgerAddState : public LedgerFormState
{
    Q_OBJECT
public:
    struct Opening
    {
        std::optional<QString> sourceId;
        std::optional<QString> targetId;
        SourceListType sourceType = SourceListType::all;
        SourceListType targetType = SourceListType::all;
        std::optional<QString> selectedCurrency;
    };

    LedgerAddState(const Opening &opening, const Flags &flags, QString windowKey, QObject *parent = nullptr);

    void afterFirstFrame() override;
    // The ends change places, an absent one included; the list types and flags stay where they are.
    // Nothing when both ends are absent.
    void swap() override;
    // A reported category that is not the chosen one replaces it.
    void chooseCategory(const QString &value) override;

protected:
    void send() override;
};
