/*
 * Opens the ledger entry editor as a window of its own. `open` draws a fresh window key, builds
 * the form from the record, flags and title, and hands it to the base view's `openWindow` under a
 * reference key that carries the same key. The constructor gives the base view a new edit state
 * over the record, and the record's description and stored amount as the fields' starting values.
 */
#include "accounts/ledger_edit.h"

#include "shell/mdi/mdi_controller.h"

void LedgerEdit::open(const LedgerModel &record, bool swappable, bool targetEnabled, const FormTitle &title,
                      const Options &options)
{
    const QString key = MdiController::newKey();
    // The flags go in Flags order: swappable, sourceEnabled, targetEnabled, isExpense.
    auto *form = new LedgerEdit(record, {swappable, options.sourceEnabled, targetEnabled, options.isExpense},
                                title, key);
    // Several editors may be open for one entry: the service refuses all saves but the first.
    openWindow(form, QStringLiteral("LedgerEdit") + key);
}

LedgerEdit::LedgerEdit(const LedgerModel &record, const LedgerFormState::Flags &flags, const FormTitle &title,
                       const QString &windowKey, QWidget *parent)
    : LedgerFormView(std::make_unique<LedgerEditState>(record, flags, windowKey), title,
                     record.description.toString(), LedgerEditState::storedAmount(record), parent)
{}
