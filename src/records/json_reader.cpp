/*
 * Implements JsonReader's typed reads of a record's members. Each read first turns an absent key
 * into null through present and returns nothing for null. Otherwise it checks the JSON type and
 * calls fail, which throws a RecordFormatError whose Turkish message names the expected and
 * received types. The list, colour and nested reads build on the single-value reads. asReceived
 * and integerOrNothing never throw, and textFormList throws only when the member is not a list.
 */
#include "json_reader.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// Turkish names of the JSON types for error messages; Null and Undefined both fall to the default.
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("mantıksal değer");
    case QJsonValue::Double:
        return QStringLiteral("sayı");
    case QJsonValue::String:
        return QStringLiteral("metin");
    case QJsonValue::Array:
        return QStringLiteral("liste");
    case QJsonValue::Object:
        return QStringLiteral("nesne");
    default:
        return QStringLiteral("boş");
    }
}

// A JSON number is integral when it has no fraction and fits into 64 bits.
std::optional<qint64> integralNumber(const QJsonValue &value)
{
    const qint64 integer = value.toInteger(0);
    if (integer == 0 && value.toDouble() != 0.0)
        return std::nullopt;
    return integer;
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Integral numbers print without a fraction, so 5.0 gives "5"; others use the shortest
        // text that reads back to the same double, so 1.5 gives "1.5".
        if (const std::optional<qint64> integer = integralNumber(value))
            return QString::number(*integer);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Array:
        // Arrays and objects come out as compact JSON text.
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QStringLiteral("null");
    }
}

} // namespace

JsonReader::JsonReader(const QJsonObject &object, const char *recordType)
    : m_object(object), m_recordType(QString::fromLatin1(recordType))
{}

QJsonValue JsonReader::present(const char *key) const
{
    const QJsonValue value = m_object.value(QLatin1String(key));
    // QJsonObject::value gives Undefined for a missing key, and turning that into Null lets every
    // read test a single case.
    return value.isUndefined() ? QJsonValue() : value;
}

void JsonReader::fail(const QString &member, const QJsonValue &value, const QString &expected) const
{
    // The message is built as expected type, then received type; the record type and member name
    // travel separately in the error.
    throw RecordFormatError(m_recordType, member,
                            QStringLiteral("%1 olmalı, gelen: %2").arg(expected, typeName(value)));
}

QJsonValue JsonReader::asReceived(const char *key) const
{
    return present(key);
}

std::optional<QString> JsonReader::text(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        fail(QString::fromLatin1(key), value, QStringLiteral("bir metin"));
    return value.toString();
}

std::optional<bool> JsonReader::boolean(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isNull())
        return std::nullopt;
    if (!value.isBool())
        fail(QString::fromLatin1(key), value, QStringLiteral("bir mantıksal değer"));
    return value.toBool();
}

std::optional<qint64> JsonReader::integer(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isNull())
        return std::nullopt;
    // A string such as "5" is rejected here, unlike in integerOrNothing, and a fractional number
    // fails in the same way as a non-number.
    const std::optional<qint64> integer = value.isDouble() ? integralNumber(value) : std::nullopt;
    if (!integer)
        fail(QString::fromLatin1(key), value, QStringLiteral("bir tam sayı"));
    return integer;
}

std::optional<double> JsonReader::number(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isNull())
        return std::nullopt;
    if (!value.isDouble())
        fail(QString::fromLatin1(key), value, QStringLiteral("bir sayı"));
    return value.toDouble();
}

std::optional<double> JsonReader::numericText(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isNull())
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    // Only strings are parsed; any other type leaves ok false and fails.
    const double number = value.isString() ? value.toString().toDouble(&ok) : 0.0;
    // "nan" and "inf" parse as numbers but are no amounts and cannot be written back to JSON.
    if (!ok || !std::isfinite(number))
        fail(QString::fromLatin1(key), value, QStringLiteral("bir sayı ya da sayı metni"));
    return number;
}

std::optional<qint64> JsonReader::integerOrNothing(const char *key) const
{
    const QJsonValue value = present(key);
    // A fractional or out-of-range number gives nullopt through integralNumber, never an error.
    if (value.isDouble())
        return integralNumber(value);
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    // Surrounding whitespace is trimmed first, so " 42 " gives 42, while "4.2" or "abc" give
    // nullopt.
    const qint64 integer = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(integer) : std::nullopt;
}

std::optional<quint32> JsonReader::argb(const char *key) const
{
    const std::optional<qint64> value = integer(key);
    if (!value)
        return std::nullopt;
    // The mask keeps the low 32 bits: 0x1FFFFFFFF gives 0xFFFFFFFF, and so does -1.
    return static_cast<quint32>(*value & 0xFFFFFFFF);
}

std::optional<QJsonArray> JsonReader::list(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isNull())
        return std::nullopt;
    if (!value.isArray())
        fail(QString::fromLatin1(key), value, QStringLiteral("bir liste"));
    return value.toArray();
}

std::optional<QStringList> JsonReader::textList(const char *key) const
{
    const std::optional<QJsonArray> array = list(key);
    if (!array)
        return std::nullopt;
    QStringList texts;
    texts.reserve(array->size());
    for (qsizetype i = 0; i < array->size(); ++i) {
        const QJsonValue element = array->at(i);
        if (!element.isString())
            fail(QStringLiteral("%1[%2]").arg(key).arg(i), element, QStringLiteral("bir metin"));
        texts.append(element.toString());
    }
    return texts;
}

std::optional<QStringList> JsonReader::textFormList(const char *key) const
{
    const std::optional<QJsonArray> array = list(key);
    if (!array)
        return std::nullopt;
    QStringList texts;
    texts.reserve(array->size());
    // Unlike textList, every element type is accepted; a null element becomes "null".
    for (const QJsonValue &element : *array)
        texts.append(textForm(element));
    return texts;
}
