#pragma once

#include "accounts/ledger_form_state.h"

// The state of the ledger entry editor: a deep copy of a stored entry, whose ends' list types follow
// their ids. Saving stores the copy as a new record that replaces the old one in one request, so a
// failure can never leave the entry archived without its replacement.
class LedgerEditState : public LedgerFormState
{
    Q_OBJECT
public:
    LedgerEditState(const LedgerModel &record, const Flags &flags, QString windowKey,
                    QObject *parent = nullptr);

    // The caller's record as it was given; never changed.
    const LedgerModel &original() const { return m_original; }
    // The amount the field starts with: the stored value, none without one.
    static std::optional<Money> storedAmount(const LedgerModel &record);

    void afterFirstFrame() override;
    void pickSource(const QString &id) override;
    void pickTarget(const QString &id) override;
    bool swapShown() const override;
    // With both ends present they change places, and their list types with them.
    void swap() override;
    // Every reported category is applied to the tags at once.
    void chooseCategory(const QString &value) override;

protected:
    void send() override;

private:
    void tagForSave();

    LedgerModel m_original;
};
