/*
 * Turns a Condition tree into JSON and back: And and Or nodes become {"all": [...]} or {"any":
 * [...]} written recursively, a comparison becomes field, op and value with the op kept as its
 * text, and a membership test becomes field and "in". load reads the same shapes in reverse and
 * throws an internal ServiceError through refuse() for anything it cannot place. OpNames' order
 * must match the numbering of Condition::Op, since save and load both convert by index.
 */
#include "store/condition_json.h"

#include "protocol/service_error.h"

#include <QJsonArray>

namespace ConditionJson {

namespace {

const QStringList OpNames{"==", "!=", "<", "<=", ">", ">="};

[[noreturn]] void refuse()
{
    throw ServiceError(ErrorCode::Internal, QStringLiteral("a kept list cannot be read back"));
}

} // namespace

QJsonObject save(const Condition &condition)
{
    switch (condition.kind()) {
    case Condition::Kind::And:
    case Condition::Kind::Or: {
        QJsonArray children;
        for (const Condition &child : condition.children())
            children.append(save(child));
        return {{condition.kind() == Condition::Kind::And ? "all" : "any", children}};
    }
    case Condition::Kind::Compare:
        return {
            {"field", condition.field()},
            {"op", OpNames.at(int(condition.op()))},
            // A missing member and null compare alike; JSON keeps no "undefined".
            {"value", condition.value().isUndefined() ? QJsonValue(QJsonValue::Null) : condition.value()}};
    case Condition::Kind::In:
        return {{"field", condition.field()},
                {"in", QJsonArray::fromStringList(
                           QStringList(condition.texts().begin(), condition.texts().end()))}};
    }
    // Reached when kind() is none of the four cases handled above.
    refuse();
}

Condition load(const QJsonObject &saved)
{
    // "all" is tried before "any", so an object holding both loads as "all".
    for (const char *group : {"all", "any"}) {
        if (!saved.contains(QLatin1String(group)))
            continue;
        QList<Condition> children;
        for (const QJsonValue &child : saved.value(QLatin1String(group)).toArray())
            children.append(load(child.toObject()));
        return qstrcmp(group, "all") == 0 ? Condition::allOf(std::move(children))
                                          : Condition::anyOf(std::move(children));
    }
    const QString field = saved.value("field").toString();
    // A missing or non-string "field" reads as empty and is refused.
    if (field.isEmpty())
        refuse();
    // "in" is checked before "op", so an object holding both loads as a membership test.
    if (saved.value("in").isArray()) {
        QSet<QString> texts;
        for (const QJsonValue &text : saved.value("in").toArray())
            texts.insert(text.toString());
        return Condition::memberOf(field, std::move(texts));
    }
    const qsizetype op = OpNames.indexOf(saved.value("op").toString());
    // "value" may be null but must be present, as save() always writes it.
    if (op < 0 || !saved.contains("value"))
        refuse();
    return Condition::comparison(field, Condition::Op(op), saved.value("value"));
}

} // namespace ConditionJson
