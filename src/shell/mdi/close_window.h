#pragma once

#include "records/record_format_error.h"
#include "shell/forms/record_field.h"
#include "utils/observable.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// Closes the inner window registered under `key`: what a form calls once the service has accepted
// its record.
void closeWindow(const QString &key);

// What a form hands to saveRecordAndClose.
struct FormSave
{
    QString windowKey;
    QString collection;
    // The form's copy as it stands, sent whole.
    QJsonObject record;
    // The copy as the form loaded it, before any input (empty for a new record): what tells the
    // members the user changed from the ones someone else changed meanwhile.
    QJsonObject loaded;
    // The form's fields in the order it shows them: how a conflict lists what differs.
    QList<RecordField> fields;
    // Reads a stored record as the form reads one when it opens (readStored), so that a member the
    // stored record lacks reads as the form shows it; none: as it is.
    std::function<QJsonObject(const QJsonObject &stored)> readStored = {};
    // Computes on a record the members the form derives from others (a total from its lines), as the
    // form does before it sends; none: the form derives nothing. A save over someone else's version
    // mixes two copies, so what it sends is computed again (derivedMembers).
    std::function<QJsonObject(const QJsonObject &record)> derive = {};
};

// A stored record as a form of `Model` reads it: members it lacks take the model's defaults. A record
// the model cannot read stays as it is.
template<typename Model> QJsonObject readStored(const QJsonObject &stored)
{
    try {
        return Model::fromJson(stored).toJson();
    } catch (const RecordFormatError &) {
        return stored;
    }
}

// What FormSave::derive does for a form of `Model`: `compute` run on the record as the model reads
// it, and only the `members` it computes put over the record, every other member kept as it is. A
// record the model cannot read stays as it is.
template<typename Model>
std::function<QJsonObject(const QJsonObject &)> derivedMembers(std::function<void(Model &)> compute,
                                                               QStringList members)
{
    return [compute = std::move(compute), members = std::move(members)](QJsonObject record) {
        try {
            Model model = Model::fromJson(record);
            compute(model);
            const QJsonObject computed = model.toJson();
            for (const QString &member : members)
                record.insert(member, computed.value(member));
        } catch (const RecordFormatError &) {
            // Left as it is, as readStored leaves a record the model cannot read.
        }
        return record;
    };
}

// Asks over the window of `form` whether to drop the input the user typed there and did not save:
// "Girdiklerimi At" runs `drop`; "Vazgeç" (or a click beside the question, or Escape) leaves the
// form as it is.
void askBeforeDroppingInput(QWidget *form, std::function<void()> drop);

// Whether the form's copy `record` holds input the user typed since the form loaded `loaded`: a
// member the user decides (not one the service keeps itself) that differs between them.
bool hasUnsavedInput(const QJsonObject &record, const QJsonObject &loaded);

// The save of a form's whole record: nothing while `saving` is set; else `saving` is set, the record
// goes to its collection ("record.new"), and the reply closes the form's window, or clears `saving`
// when the write fails so that the form stays open with every input. `context` owns `saving`; a
// reply after it is gone does nothing. When someone else has stored the record since the form loaded
// it, the user sees what differs and may save their input over it or drop it (RecordConflict).
void saveRecordAndClose(QObject *context, Observable<bool> &saving, const FormSave &save);

// What a form does when the service refuses its save because someone else stored the record since
// the form loaded it ("conflict").
namespace RecordConflict {

// One field of the form that differs between the record as stored now and what the user would save,
// in the form's words.
struct ChangedField
{
    QString label;
    QString stored; // as the service holds it now; empty when it holds none
    // As "Kaydet" would store it: the user's input, a derived member computed again; or
    // "Değiştirmediniz" when only the other user changed it.
    QString mine;
    // As the form showed it, where that is not what "Kaydet" would store (a total the form computed
    // from its older copy); else none.
    std::optional<QString> typed = {};
};

// The form's fields that someone else or the user changed since the form loaded the record and
// whose texts differ between the stored record and what "Kaydet" would store (savedOver), in the
// form's order. Members the form has no field for are not listed.
QList<ChangedField> changedFields(const FormSave &save, const QJsonObject &stored);

// What "Kaydet" sends: the record as stored now (its "_rev" included) with only the members the user
// changed since the form loaded it put over it, so that what someone else changed in other members
// stays, and the members the form derives computed again on that mix (FormSave::derive). The members
// the service keeps itself (identity, revision, stamps, balances) are the stored ones.
QJsonObject savedOver(const FormSave &save, const QJsonObject &stored);

// Reads the record as stored now and asks the user, listing the fields that differ, whether to save
// their input over it ("Kaydet": savedOver; the form's window closes once stored) or to drop their
// input (the window closes); "Kapat" leaves the form as it is. A record that is gone meanwhile is
// reported with the refusal's own text. `saving` (owned by `context`) stays set until the question
// is on screen.
void resolve(QObject *context, Observable<bool> &saving, const FormSave &save);

} // namespace RecordConflict
