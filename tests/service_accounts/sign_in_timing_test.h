#pragma once

#include <QObject>

// Whether a name has an account shows in no sign-in's time: wrong passwords for sub-users that
// exist and for ones that do not, of one company, one at a time and several at once, on the test's
// own quiet service, compared by a rank test.
class SignInTimingTest : public QObject
{
    Q_OBJECT

private slots:
    void subUserNamesTakeOneTime_data();
    void subUserNamesTakeOneTime();
};
