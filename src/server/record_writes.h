#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The writes of one record from this program go one behind the other, in the order they were made,
// each built on the record as last stored: the one the service answered the previous write with,
// or a newer push. So a change made while another is on its way carries the revision that write
// gave ("_rev") and never meets the program's own earlier write as someone else's change.
namespace RecordWrites {

// Given the record as last stored (empty when none is known), the record to send; nothing when the
// change no longer applies.
using Change = std::function<std::optional<QJsonObject>(const QJsonObject &stored)>;

struct Write
{
    // Names the record (its "_id" where it has one): the writes of one name go one at a time.
    QString record;
    QString collection;
    // The record as the caller last loaded it or had it pushed; empty when it knows none.
    std::function<QJsonObject()> known;
    Change change;
    // The context of the request; a write whose context has gone is dropped, also while it waits.
    QPointer<QObject> context;
    // The callbacks run only while `caller` lives: `onError` after the request layer's own toast,
    // `onSuccess` with the record as stored.
    QPointer<QObject> caller;
    std::function<void()> onError;
    std::function<void(const QJsonObject &stored)> onSuccess;
    // On "conflict" (someone else stored the record since the program last heard of it), reads the
    // record as stored and builds the change on it again, instead of showing the refusal; after a
    // few such turns the refusal is shown.
    bool rebuildOnConflict = false;
};

// Sends `write` ("record.new") once the writes of its record before it have ended. A write still
// waiting when the signed-in session ends is dropped.
void send(Write write);

// The record the next change of `record` is built on, given the record as the caller knows it.
QJsonObject stored(const QString &record, const QJsonObject &known);

// Whether a write of `record` is on its way or waiting.
bool pending(const QString &record);

} // namespace RecordWrites
