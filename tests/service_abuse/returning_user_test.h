#pragma once

#include <QObject>

// Users returning to a program they signed in from before get in quickly whatever strangers send,
// from however many addresses, with whatever names and passwords.
class ReturningUserTest : public QObject
{
    Q_OBJECT

private slots:
    void goesBeforeNewNames();
    // Random steps (CORVANA_SEED, CORVANA_STEPS to replay or lengthen).
    void amidAttacks();
};
