#include "accounts/ledger_edit.h"

#include "shell/mdi/mdi_controller.h"

void LedgerEdit::open(const LedgerModel &record, bool swappable, bool targetEnabled, const FormTitle &title,
                      const Options &options)
{
    auto *form = new LedgerEdit(record, {swappable, options.sourceEnabled, targetEnabled, options.isExpense},
                                title, MdiController::newKey());
    openWindow(form, QStringLiteral("LedgerEdit"));
}

LedgerEdit::LedgerEdit(const LedgerModel &record, const LedgerFormState::Flags &flags, const FormTitle &title,
                       const QString &windowKey, QWidget *parent)
    : LedgerFormView(std::make_unique<LedgerEditState>(record, flags, windowKey), title,
                     record.description.toString(), LedgerEditState::amountText(record), parent)
{}
