#pragma once

#include "utils/observable.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class QObject;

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

// What a form does when the service refuses its save because someone else stored the record since
// the form loaded it ("conflict").
namespace RecordConflict {

// One member that differs between the user's copy and the record as stored now.
struct ChangedField
{
    QString member;
    QString stored; // as the service holds it now; empty when it holds none
    QString mine;   // as the form would send it
};

// The members of the user's copy and of the stored record that differ, in the order of their names;
// the members the service keeps itself (identity, revision, stamps, balances) are left out.
QList<ChangedField> changedFields(const QJsonObject &mine, const QJsonObject &stored);

// Reads the record as stored now and asks the user, listing the fields that differ, whether to save
// their copy over it ("Kaydet": sent again with the stored "_rev"; the window under `windowKey`
// closes once stored) or to drop their input (the window closes); "Kapat" leaves the form as it is.
// A record that is gone meanwhile is reported with the refusal's own text. `saving` (owned by
// `context`) stays set until the question is on screen.
void resolve(QObject *context, Observable<bool> &saving, const QString &windowKey, const QString &collection,
             const QJsonObject &record);

} // namespace RecordConflict
