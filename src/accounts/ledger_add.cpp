#include "accounts/ledger_add.h"

#include "shell/mdi/mdi_controller.h"

void LedgerAdd::open(const std::optional<QString> &sourceId, const std::optional<QString> &targetId,
                     bool swappable, SourceListType sourceType, SourceListType targetType,
                     const FormTitle &title, const Options &options)
{
    auto *form = new LedgerAdd({sourceId, targetId, sourceType, targetType, options.selectedCurrency},
                               {swappable, options.sourceEnabled, options.targetEnabled, options.isExpense},
                               title, MdiController::newKey());
    openWindow(form, QStringLiteral("LedgerAdd"));
}

LedgerAdd::LedgerAdd(const LedgerAddState::Opening &opening, const LedgerFormState::Flags &flags,
                     const FormTitle &title, const QString &windowKey, QWidget *parent)
    : LedgerFormView(std::make_unique<LedgerAddState>(opening, flags, windowKey), title, QString(), QString(),
                     parent)
{}
