#pragma once

#include "utils/observable.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

class AvailabilityMark;

// The service's answer on whether an e-mail address or phone number is already registered.
// `answered` holds once a check has succeeded and goes back to false when one fails; `taken` is
// the last answer. Checks may overlap: the answer that arrives last wins.
class AvailabilityCheck : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Observable<bool> answered{false};
    Observable<bool> checking{false};
    Observable<bool> taken{false};

    // Asks with {"email"} or {"phone"}; `done` runs once the check has ended, after `ended`.
    void check(const QJsonObject &data, std::function<void()> done = {});
    // Forgets the answer.
    void reset();

    // Keeps `mark` showing this check: good when `goodWhenTaken` matches the answer.
    void bindMark(AvailabilityMark *mark, bool goodWhenTaken);

Q_SIGNALS:
    // A check has ended; the field that shows its answer is validated again.
    void ended();
};
