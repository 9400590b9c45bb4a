/*
 * Keeps the profile menu's edits in the shared current-user record and sends that record to the
 * service's "login" collection. _saveProfile and setPicture first write into currentUserData, then
 * both go through sendProfile. sendProfile strips empty entries, sends the whole record and, on
 * success, adopts the stored revision. isSaving is set before a send and cleared in its completion
 * callback. loginUser only reads the local store to fill in the e-mail.
 */
#include "app/home/profile_menu_widget_state.h"

#include "server/lasting_requests.h"
#include "server/server.h"
#include "shell/controls/custom_snack_bar.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QJsonObject>

namespace {

// Seconds the success toast stays on screen.
constexpr int kSuccessSeconds = 2;

} // namespace

void ProfileMenuWidgetState::loginUser()
{
    // Reads the stored credentials asynchronously with this state as the receiver. A missing
    // "user" key reads as an empty string through toString, so it counts as nothing stored.
    LocalDB::instance().getJson(this, [](const QJsonObject &credentials) {
        const QString user = credentials.value(QLatin1String("user")).toString();
        if (!user.isEmpty())
            currentUserData().insert(QStringLiteral("email"), user);
    });
}

void ProfileMenuWidgetState::sendProfile(QObject *context, std::function<void(bool saved)> done)
{
    // Empty entries are dropped from the shared record too, so it matches what is sent. replaceAll
    // is only called when stripping actually changed something.
    const QJsonObject record = RecordData::withoutEmptyEntries(currentUserData().value());
    if (record != currentUserData().value())
        currentUserData().replaceAll(record);
    // The next save names the revision this one stored, also before its push arrives (unless a
    // newer one has arrived meanwhile).
    const QJsonValue sentRevision = record.value(QStringLiteral("_rev"));
    server().recordData.run(
        context, [done] { done(false); },
        [done, sentRevision](const QJsonObject &stored) {
            const QJsonValue revision = stored.value(QStringLiteral("_rev"));
            // The reply's revision is adopted only when it is a string and the local _rev still
            // equals the one sent. For example, if r1 is sent, a push sets r3 meanwhile, and the
            // reply carries r2, then r3 is kept.
            if (revision.isString() && currentUserData().value(QStringLiteral("_rev")) == sentRevision)
                currentUserData().insert(QStringLiteral("_rev"), revision);
            // Reports success on any stored reply, even when its revision was not adopted.
            done(true);
        },
        {{QStringLiteral("collection"), QStringLiteral("login")}, {QStringLiteral("record"), record}});
}

void ProfileMenuWidgetState::_saveProfile(bool showFeedback)
{
    // Validation applies only while the name is being edited. An empty name sets nameError and
    // returns before isSaving is raised or anything is sent.
    if (isEditingName.value()) {
        if (nameText.value().isEmpty()) {
            nameError.set(
                AppLocale().getLang(QStringLiteral("Lütfen adınızı giriniz"), QStringLiteral("L300")));
            return;
        }
        nameError.set(QString());
        // The chip shows the typed name before the service answers.
        currentUserData().insert(QStringLiteral("name"), nameText.value());
    }
    isSaving.set(true);
    sendProfile(this, [this, showFeedback](bool saved) {
        isSaving.set(false);
        const AppLocale locale;
        if (saved) {
            // Only a successful save leaves editing mode; on failure the field stays open with the
            // typed name.
            isEditingName.set(false);
            if (showFeedback)
                CustomSnackBar().successAtBottom(
                    locale.getLang(QStringLiteral("Profil bilgileriniz güncellendi"), QStringLiteral("L384")),
                    locale.getLang(QStringLiteral("Başarılı"), QStringLiteral("L52")), kSuccessSeconds);
        } else if (showFeedback) {
            // The error toast is shown without a duration, unlike the success toast.
            CustomSnackBar().errorAtBottom(
                locale.getLang(QStringLiteral("Profil bilgileriniz güncellenemedi"), QStringLiteral("L385")),
                locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")));
        }
    });
}

void ProfileMenuWidgetState::setPicture(ProfileMenuWidgetState *state, const QString &location)
{
    // The picture is written into the shared record before sending and stays there even if the
    // send fails.
    currentUserData().insert(QStringLiteral("image"), location);
    // Only the picture goes out, without a toast: a name being edited keeps its field and is saved by
    // its own action.
    if (!state) {
        // With no state, LastingRequests::context() serves as the request context and the result
        // is ignored.
        sendProfile(LastingRequests::context(), [](bool) {});
        return;
    }
    state->isSaving.set(true);
    // The state itself is the context here, and isSaving is cleared whatever the result.
    sendProfile(state, [state](bool) { state->isSaving.set(false); });
}
