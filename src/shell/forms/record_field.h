#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <functional>

// One field of a record form as the user reads it: the member of the record it edits, the label the
// form shows beside it, and the text the form shows for a value of that member (given the whole
// record, for an amount's currency). What a form hands over wherever its values are listed outside
// the form itself, so that the user reads the form's words, never member names or raw JSON.
struct RecordField
{
    using Text = std::function<QString(const QJsonValue &value, const QJsonObject &record)>;

    QString member;
    QString label;
    Text text = plain;

    // A text as it is; a list of texts one per line, blank ones left out; a number as a quantity
    // ("0.125"); nothing for an absent or null value.
    static QString plain(const QJsonValue &value, const QJsonObject &record);
    // A day stored as milliseconds since the epoch, as the date fields show it ("16.12.2025").
    static QString date(const QJsonValue &value, const QJsonObject &record);
    // An amount per currency code ({"TRY": 100, "USD": 5}): each amount that is not zero as money
    // with its currency's symbol, one per line.
    static QString rates(const QJsonValue &value, const QJsonObject &record);
    // An amount as money in the currency the record names in `currencyMember`, or in `currency`
    // when the record names none.
    static Text money(const QString &currencyMember, const QString &currency = QString());
    // A stored code read as the form names it ("male" as "Erkek"); an unknown code as it is.
    static Text choice(const QMap<QString, QString> &names);
    // Record ids (one or a list) by their names in `namesById` (read when a value is shown), one
    // per line; an id it does not hold as it is.
    static Text names(const std::function<QHash<QString, QString>()> &namesById);
};
