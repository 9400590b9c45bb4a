#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>

// What the push channel does with the frames the service sends: every pushed record is routed by the
// collection named in its "_id" into its global list (where the collection has one) and its change
// signal. The records of one frame are gathered per collection: each list takes them, then each
// collection's change signal tells them all at once. Everything runs on the user-interface thread,
// one frame at a time.
namespace PushDispatch {

// The quiet times after which the changes of the collections that many screens listen to are told:
// every record pushed meanwhile comes in that one notice, at the latest kNoticeMaxWait after the first.
inline const QString kEmployeeDebounceTag = QStringLiteral("employee-update-debounce");
inline const QString kProjectDebounceTag = QStringLiteral("project-update-debounce");
inline const QString kContractorDebounceTag = QStringLiteral("contractor-update-debounce");
constexpr std::chrono::milliseconds kEmployeeDebounce{100};
constexpr std::chrono::milliseconds kProjectDebounce{300};
constexpr std::chrono::milliseconds kContractorDebounce{300};
// However closely pushes follow each other, their notice comes at most this long after the first.
constexpr std::chrono::milliseconds kNoticeMaxWait{1000};

// One text frame: "pong" and anything but a JSON array of exactly two items are ignored.
void handleFrame(const QString &text);
// One decoded push [tag, record] or [tag, [records…]].
void messageHandle(const QJsonArray &message);
// One pushed record, as a frame of its own; a value that is not an object, has no "_id", belongs to
// a collection without a route or cannot be read as its record type is dropped.
void handleRecord(const QJsonValue &value);

// Whether the records pushed of `collection` are taken in (each collection the service pushes has a
// route).
bool hasRoute(const QString &collection);

// Whether a "local_sync" document holds the shift templates of the signed-in user: its "type" is
// "shift_template" and its "owner" is the signed-in user (another user's templates never replace
// the user's own).
bool isOwnShiftTemplate(const QJsonObject &record);

} // namespace PushDispatch
