/*
 * A frameless combo box of the supported currencies, each labelled with its code and symbol and
 * carrying its code as item data. `codeChosen` fires only on the user's `activated`, never from
 * `setCode`.
 */
#include "accounts/currency_filter_box.h"

#include "records/currency_info.h"
#include "records/ledger_model.h"

CurrencyFilterBox::CurrencyFilterBox(const QString &code, QWidget *parent) : QComboBox(parent)
{
    setFrame(false);
    setCursor(Qt::PointingHandCursor);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const CurrencyInfo &currency : supportedCurrencies())
        addItem(currency.code + QStringLiteral("  ") + currency.symbol, currency.code);
    setCode(code);
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT codeChosen(this->code()); });
}

QString CurrencyFilterBox::code() const
{
    return currentData().toString();
}

void CurrencyFilterBox::setCode(const QString &code)
{
    // An empty code selects `CurrencyInfo::defaultCode()`.
    const int index = findData(code.isEmpty() ? CurrencyInfo::defaultCode() : code);
    // A code that is not in the list falls back to the first item.
    setCurrentIndex(index < 0 ? 0 : index);
}
