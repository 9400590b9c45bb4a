#pragma once

#include "utils/global_state.h"

#include <QDate>
#include <QFuture>
#include <QStringList>
#include <QTimeZone>

#include <functional>

class QObject;

// Fills the global record lists from the service after a sign-in (and again after the push channel
// has reconnected): eight whole collections and the ledger records of the last three days.
class CollectionService
{
public:
    using ErrorCallback = std::function<void(const QStringList &failures)>;
    using SuccessCallback = std::function<void()>;

    // The three calendar days of the ledger load, in milliseconds since the epoch: from the start of
    // the day two days before `today` (included) to the start of the day after it (excluded).
    using DayWindow = TimeWindow;
    static DayWindow ledgerWindow(const QDate &today, const QTimeZone &zone = QTimeZone::systemTimeZone());

    // Starts the nine loads together. Only when all of them succeed are the lists, the settings, the
    // company profile and the shift templates replaced, and `onSuccess` called; otherwise nothing
    // changes and `onError` receives one text per failed load, in the order the failures came.
    // The loads end silently when `context` is destroyed first. The completion finishes once one of
    // the callbacks has run, or once the loads have been dropped.
    QFuture<void> fetchAllLists(QObject *context, ErrorCallback onError, SuccessCallback onSuccess) const;
};
