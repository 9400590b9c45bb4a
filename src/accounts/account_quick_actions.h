#pragma once

#include "shell/controls/source_entry.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// One quick action of the account page: a ledger entry form opened with the account already on one
// side (or on both sides' lists), its title the action's own text.
struct AccountQuickAction
{
    QString text; // the localised label, also the form's title
    char32_t icon = 0;
    QColor colour;
    std::optional<QString> source; // absent: picked by the user
    std::optional<QString> target;
    bool swappable = false;
    SourceListType sourceType = SourceListType::accounts;
    SourceListType targetType = SourceListType::accounts;
    bool sourceEnabled = true;
    bool targetEnabled = true;
    bool isExpense = false;

    // The seven actions of the account `accountId` in the order they are shown.
    static QList<AccountQuickAction> forAccount(const QString &accountId);

    // Opens the ledger entry form for this action in `currency`.
    void open(const QString &currency) const;
};
