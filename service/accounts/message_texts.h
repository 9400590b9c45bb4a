#pragma once

#include <QString>
#include <QStringList>

// The texts the service sends on its own behalf, in every language of the program's tables: the
// registration SMS (key "L435", followed by the four digits of its code) and the password-reset
// subject ("L637") and text ("L638", with one "%1" where the code goes). A caller names the text
// in its language; the service sends nothing else and fills in codes of its own.
struct MessageTexts
{
    QStringList registration;
    QStringList resetSubjects;
    QStringList resetTexts;

    // The texts of the language tables in folder, or of the tables built into the service when
    // folder is empty. The built-in Turkish texts are always among them. A table that cannot be
    // read or lacks a text adds nothing for it and is logged.
    static MessageTexts load(const QString &folder);

    // The registration text that message consists of, followed by four digits (the caller's
    // code, which the service replaces), or an empty text when message is no registration SMS.
    QString registrationTextOf(const QString &message) const;
};
