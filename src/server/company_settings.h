#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>

// The company's settings document ("settings/company") as the program shows it in `companyData`:
// the version last loaded, pushed or answered, with the user's changes not yet stored laid over it.
// A save sends that version with its "_rev" and only the members the user changed put in, so it
// never writes back what another manager changed meanwhile; when the service answers "conflict"
// (a change not heard of yet), the save is made again on the record as stored.
namespace CompanySettings {

inline const QString kId = QStringLiteral("settings/company");
// The wait after the last change before the changes go out; it outlives the settings page.
inline const QString kSaveTag = QStringLiteral("settings-update-debounce");
constexpr std::chrono::milliseconds kSaveDelay{2000};

// The version a load of the lists found: `companyData` becomes it with the user's unsaved changes
// over it.
void load(const QJsonObject &record);
// A version pushed or answered: taken as `load` does, unless it is older than the one held (by
// "updated_at"; a push may come after the answer to a later write).
void takeStored(const QJsonObject &record);

// The user's change of one member, shown at once and saved after the wait; an empty text or null
// removes the member.
void edit(const QString &key, const QJsonValue &value);

// The version last stored, as the program knows it.
QJsonObject stored();

// Forgets the version and the changes (a fresh start; `companyData` is left as it is).
void forget();

} // namespace CompanySettings
