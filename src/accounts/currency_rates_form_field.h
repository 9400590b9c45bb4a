#pragma once

#include "records/currency_rates.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class AmountEntry;
class QLabel;
class QLineEdit;

// A form field holding one amount per currency: the title, the check's message when the last check
// failed, and one amount input per currency in rows of two, each with a note of the amount it
// understood. Every edit makes a new `CurrencyRates` the field's value and reports it (a text that is
// no amount counts 0 there, and fails the check). Amounts are read and written by the language's
// marks, as every amount field is (AmountEntry). The checks run only in `validate`.
class CurrencyRatesFormField : public QWidget
{
    Q_OBJECT
public:
    CurrencyRatesFormField(const std::optional<QString> &defaultCurrency, const QString &title,
                           std::function<void(const CurrencyRates &rates)> onChanged,
                           const std::optional<CurrencyRates> &initialValue, QWidget *parent = nullptr);

    std::optional<CurrencyRates> value() const { return m_value; }
    // The currency whose amount must be above zero; none for no such check.
    void setDefaultCurrency(const std::optional<QString> &code) { m_defaultCurrency = code; }
    void setTitle(const QString &title);

    // The message of the first failing check, empty when the value passes.
    static QString check(const std::optional<CurrencyRates> &value,
                         const std::optional<QString> &defaultCurrency);
    // Runs the checks and shows their message; true when the value passes.
    bool validate();
    QString errorText() const;

    QLineEdit *input(const QString &code) const { return m_inputs.value(code); }
    // The inputs in display order, for a form's Tab chain.
    QList<QLineEdit *> inputs() const;

private:
    void edited(const QString &code, const AmountEntry &entry);

    std::optional<QString> m_defaultCurrency;
    std::function<void(const CurrencyRates &)> m_onChanged;
    std::optional<CurrencyRates> m_value;
    QLabel *m_title;
    QLabel *m_error;
    QHash<QString, QLineEdit *> m_inputs;
    QHash<QString, QString> m_refused; // why the typed text of a currency is refused, by code
};
