#pragma once

#include <QByteArray>

#include <ctime>

// Sets the time zone (TZ) for one test and puts the previous one back.
struct ZoneGuard
{
    explicit ZoneGuard(const QByteArray &zone) : previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard()
    {
        qputenv("TZ", previous);
        tzset();
    }
    ZoneGuard(const ZoneGuard &) = delete;
    ZoneGuard &operator=(const ZoneGuard &) = delete;

    QByteArray previous;
};
