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
        QString name; // in the program's language

        // Whether the name, the ISO code or the dialling code ("+90") holds `search`, without
        // regard to case or to the dots of the Turkish i.
        bool matches(const QString &search) const;
    };

    QString isoCode = QStringLiteral("TR");
    QString nationalNumber;

    int callingCode() const;
    // "+" followed by the calling code and the national number without its trunk prefix or spaces.
    QString international() const;
    // Whether the number is a valid mobile number of its country.
    bool isValidMobile() const;

    // Every country the number library knows, named in the language `languageCode` ("de_DE") and
    // sorted by name in it.
    static QList<Country> countries(const QString &languageCode);
    // A country's name in a language, from the platform's locale data; the ISO code when it has none.
    static QString countryName(const QString &isoCode, const QString &languageCode);
};
