/*
 * Opens the ledger entry form in an inner window, building its state from the opener's ends, list
 * types, currency and flags.
 */
#include "accounts/ledger_add.h"

#include "shell/mdi/mdi_controller.h"

void LedgerAdd::open(const std::optional<QString> &sourceId, const std::optional<QString> &targetId,
                     bool swappable, SourceListType sourceType, SourceListType targetType,
                     const FormTitle &title, const Options &options)
{
    auto *form = new LedgerAdd({sourceId, targetId, sourceType, targetType, options.selectedCurrency},
                               {swappable, options.sourceEnabled, options.targetEnabled, options.isExpense},
                               title, MdiController::newKey());
    // The same entry asked for again (the same button pressed twice) raises the open form.
    const QStringList opening{sourceId.value_or(QString()),
                              targetId.value_or(QString()),
                              QString::number(int(sourceType)),
                              QString::number(int(targetType)),
                              title.text(),
                              options.selectedCurrency.value_or(QString()),
                              QString::number(int(swappable) | int(options.sourceEnabled) << 1 |
                                              int(options.targetEnabled) << 2 | int(options.isExpense) << 3)};
    // The reference key joins the opening values with '|'. The four flags are packed as bits:
    // swappable 1, source enabled 2, target enabled 4, expense 8. A swappable form with both ends
    // enabled that is not an expense gives 7. An absent id or currency enters the key as an empty
    // string.
    openWindow(form, MdiController::refKeyFor(QStringLiteral("LedgerAdd"), QString(), opening.join(u'|')));
}

// The view owns the new state, and the window key from open is passed on to it.
LedgerAdd::LedgerAdd(const LedgerAddState::Opening &opening, const LedgerFormState::Flags &flags,
                     const FormTitle &title, const QString &windowKey, QWidget *parent)
    : LedgerFormView(std::make_unique<LedgerAddState>(opening, flags, windowKey), title, QString(),
                     std::nullopt, parent)
{}
