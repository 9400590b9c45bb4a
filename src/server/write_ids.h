#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class QObject;

// The ids that writes carry to the service (header "Idempotency-Key"), so that a write sent again
// after its answer was lost is answered as the one the service stored already, never stored twice.
// A write keeps its id, per sender, for as long as the service has not answered it: the same action
// with the same data from the same context (a form pressed again) goes with the same id; once an
// answer has come, the next such write is a new one.
namespace WriteIds {

inline constexpr char kHeader[] = "Idempotency-Key";

// Whether `action` may store something (a lost answer then leaves open whether it did).
bool isWrite(const QString &action);

// The id of this write from `context`.
QByteArray idFor(QObject *context, const QString &action, const QJsonObject &data);

// The service has answered the write that carried `id`.
void answered(QObject *context, const QByteArray &id);

} // namespace WriteIds
