#pragma once

#include "form_fixture.h"

#include "accounts/ledger_form_view.h"

// The ledger screens against the real service: a company with its system accounts, two projects
// ("projects/P1" in EUR, "projects/P2" without a currency), a contractor ("contractors/C1") linked to
// both ("project_contractors/L1" to P1, "project_contractors/L2" to P2), an employee
// ("employees/E1") and a bank account ("accounts/A1"). Inner windows open on a layer of 1280 × 800.
class LedgerFixture : public FormFixture
{
public:
    LedgerFixture();

    // The form of the window opened last (null when none is open).
    LedgerFormView *lastForm() const;
    // Waits until the form has run its first-frame step.
    static bool settle(LedgerFormView *form);

    // Stores a ledger record through the service (as another client would) and answers it as stored.
    QJsonObject storeLedger(const QJsonObject &record);
    // The stored record of any collection.
    QJsonObject stored(const QString &id);
    // The actions the proxy has seen, in order, without the folders every form's attachment strip makes
    // when it starts.
    QStringList formActions() const;
};
