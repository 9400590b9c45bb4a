#pragma once

#include "utils/observable.h"

class QJsonObject;
class QObject;
class QString;

// Closes the inner window registered under `key`: what a form calls once the service has accepted
// its record.
void closeWindow(const QString &key);

// The save of a form's whole record: nothing while `saving` is set; else `saving` is set, the record
// goes to `collection` ("record.new"), and the reply closes the window under `windowKey`, or clears
// `saving` when the write fails so that the form stays open with every input. `context` owns
// `saving`; a reply after it is gone does nothing. When someone else has stored the record since the
// form loaded it, the user sees what differs and may save over it or drop the input (RecordConflict).
void saveRecordAndClose(QObject *context, Observable<bool> &saving, const QString &windowKey,
                        const QString &collection, const QJsonObject &record);
