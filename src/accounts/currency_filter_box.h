#pragma once

#include "records/ledger_model.h" // ledgerCurrency, which the filter applies

#include <QComboBox>

// The currency drop-down of the monthly ledger lists: the five currencies of the fixed table in
// its order, each as its code and symbol, without a frame. Choosing one only filters what is loaded.
class CurrencyFilterBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CurrencyFilterBox(const QString &code, QWidget *parent = nullptr);

    QString code() const;
    void setCode(const QString &code);

Q_SIGNALS:
    void codeChosen(const QString &code);
};
