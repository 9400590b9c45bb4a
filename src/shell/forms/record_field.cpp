/*
 * Implements the text makers of RecordField, each turning a JSON value, with its whole record at
 * hand, into the text a form shows. The static ones format directly; money, choice and names
 * return lambdas that capture their arguments, and the one from names calls its lookup each time a
 * value is shown.
 */
#include "shell/forms/record_field.h"

#include "records/currency_rates.h"
#include "records/money.h"
#include "utils/formating.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

namespace {

// The texts of a text or a list of texts, blank ones left out.
QStringList textsOf(const QJsonValue &value)
{
    QStringList texts;
    // A single value is wrapped in a one-item array so both shapes share the loop; numbers become
    // quantities, and other non-strings give an empty text and are dropped.
    const QJsonArray list = value.isArray() ? value.toArray() : QJsonArray{value};
    for (const QJsonValue &item : list) {
        const QString text = item.isDouble() ? Formating().quantity(item.toDouble()) : item.toString();
        if (!text.trimmed().isEmpty())
            texts.append(text);
    }
    return texts;
}

} // namespace

QString RecordField::plain(const QJsonValue &value, const QJsonObject &)
{
    return textsOf(value).join(u'\n');
}

QString RecordField::date(const QJsonValue &value, const QJsonObject &)
{
    // Anything but a number, a missing or null value included, shows nothing.
    if (!value.isDouble())
        return {};
    return Formating().formatDate(QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble())));
}

QString RecordField::rates(const QJsonValue &value, const QJsonObject &)
{
    const Formating format;
    const CurrencyRates rates = CurrencyRates::fromJson(value.toObject());
    QStringList lines;
    for (const QString &code : CurrencyRates::jsonOrder()) {
        const Money amount = rates.moneyFor(code);
        // Amounts equal to a default Money are left out, so they add no line.
        if (amount != Money())
            lines.append(format.money(amount, code));
    }
    return lines.join(u'\n');
}

RecordField::Text RecordField::money(const QString &currencyMember, const QString &currency)
{
    return [currencyMember, currency](const QJsonValue &value, const QJsonObject &record) {
        if (!value.isDouble() && !value.isString())
            return QString();
        // The record's currency member is used when it holds a string; otherwise toString falls
        // back to `currency`.
        return Formating().money(Money::fromJson(value), record.value(currencyMember).toString(currency));
    };
}

RecordField::Text RecordField::choice(const QMap<QString, QString> &names)
{
    return [names](const QJsonValue &value, const QJsonObject &) {
        const QString code = value.toString();
        return names.value(code, code);
    };
}

RecordField::Text RecordField::names(const std::function<QHash<QString, QString>()> &namesById)
{
    return [namesById](const QJsonValue &value, const QJsonObject &) {
        const QHash<QString, QString> names = namesById();
        QStringList shown;
        for (const QString &id : textsOf(value))
            shown.append(names.value(id, id));
        return shown.join(u'\n');
    };
}
