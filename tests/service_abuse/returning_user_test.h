#pragma once

#include <QObject>

// Users returning to a program they signed in from before get in quickly whatever strangers send,
// from however many addresses, with whatever names and passwords.
class ReturningUserTest : public QObject
{
    Q_OBJECT

private slots:
    void goesBeforeNewNames();
    // Beside a stranger signing the managers of many companies of his own in, right passwords with
    // their proofs, from many addresses.
    void goesBeforeStrangersOwnCompanies();
    // Random steps (CORVANA_SEED, CORVANA_STEPS to replay or lengthen).
    void amidAttacks();
};
