#pragma once

#include "utils/observable.h"

#include <QJsonObject>

class QObject;

// The sign-in of a form: stores the credentials and signs in with them. The busy flag is on from
// the start until the answer turns out not to start the signed-in path, or until that path reports
// its end. A failed sign-in clears the whole preference store. Does nothing while another sign-in is
// running.
void signInWithForm(QObject *context, Observable<bool> &busy, const QJsonObject &credentials);
