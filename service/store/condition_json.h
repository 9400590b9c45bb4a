#pragma once

#include "store/condition.h"

#include <QJsonObject>

// A bound condition as JSON and back, so that a list's cursor can be kept outside the process
// that opened it and continued by another.
//   {"all": [...]}  {"any": [...]}  {"field": "date", "op": "<=", "value": 5}  {"field": "_from", "in":
//   [...]}
namespace ConditionJson {

QJsonObject save(const Condition &condition);
// The condition save() wrote; throws ServiceError "internal" for anything else.
Condition load(const QJsonObject &saved);

} // namespace ConditionJson
