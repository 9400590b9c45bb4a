#pragma once

#include "ledger_fixture.h"

#include "accounts/ledger_add.h"
#include "shell/forms/form_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Opens a ledger entry form as its callers do and waits until it has started.
inline LedgerFormView *openAdd(LedgerFixture &fixture, const std::optional<QString> &source,
                               const std::optional<QString> &target, bool swappable,
                               SourceListType sourceType, SourceListType targetType,
                               const LedgerAddOptions &options = {})
{
    LedgerAdd::open(source, target, swappable, sourceType, targetType, QStringLiteral("ödeme yap"), options);
    LedgerFormView *form = fixture.lastForm();
    LedgerFixture::settle(form);
    return form;
}

// Types the description and the amount as a user would.
inline void typeEntry(LedgerFormView *form, const QString &description, const QString &amount)
{
    // Turkish letters cannot be typed as key clicks; they are inserted as an input method would.
    form->descriptionField()->edit()->clear();
    form->descriptionField()->edit()->insert(description);
    form->amountField()->edit()->clear();
    QTest::keyClicks(form->amountField()->edit(), amount);
}

inline QStringList texts(const QJsonValue &array)
{
    QStringList list;
    for (const QJsonValue &value : array.toArray())
        list.append(value.toString());
    return list;
}
