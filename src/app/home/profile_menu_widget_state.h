#pragma once

#include "utils/observable.h"

#include <QObject>
#include <QString>

#include <functional>

// The state of one opening of the profile menu.
class ProfileMenuWidgetState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The name field's text ("nameController").
    Observable<QString> nameText;
    Observable<bool> isEditingName{false};
    Observable<bool> isAvatarHovered{false};
    Observable<bool> isSaving{false};
    // The check message under the name field; empty when it passes.
    Observable<QString> nameError;

    // Fills in "email" of `currentUserData` from the stored last sign-in. An address the login record
    // already holds stays when nothing is stored.
    void loginUser();
    // Saves `currentUserData` into the user's "login" record: while the name is edited, the typed
    // name first (nothing is sent when it is empty). Toasts at the bottom of the window when
    // `showFeedback`.
    void _saveProfile(bool showFeedback = true);
    // The picture at `location` becomes "image" and is saved without a toast; when this state is gone
    // by then, the save still goes out.
    static void setPicture(ProfileMenuWidgetState *state, const QString &location);

    // Sends the whole `currentUserData` to "login", its empty entries dropped from the map first.
    static void sendProfile(QObject *context, std::function<void(bool saved)> done);
};
