#pragma once

#include "shell/controls/anchored_popup.h"
#include "utils/observable.h"

#include <QObject>

// The dashboard page's state: the profile menu's pop-up and the avatar's hover flag.
class HomeScreenState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    PopupController popupController;
    Observable<bool> isAvatarHovered{false};
};
