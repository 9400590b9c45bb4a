#pragma once

#include <QList>
#include <QString>

// A phone number as typed: the country (ISO code) and the national number.
struct PhoneNumber
{
    struct Country
    {
        QString isoCode; // "TR"
        int callingCode = 0;
        QString name; // in the user's language
    };

    QString isoCode = QStringLiteral("TR");
    QString nationalNumber;

    int callingCode() const;
    // "+" followed by the calling code and the national number without its trunk prefix or spaces.
    QString international() const;
    // Whether the number is a valid mobile number of its country.
    bool isValidMobile() const;

    // Every country the number library knows, by name.
    static const QList<Country> &countries();
};
