#pragma once

#include "protocol/principal.h"

#include <QHash>
#include <QString>

// How fast the frames push sockets send are read: each socket, each login's sockets together and
// each company's sockets together have a bucket of turns that fills at its rate up to twice that
// (two seconds' worth at once). A frame costs one turn and one more for each KiB of its payload,
// and is read only when every bucket it counts in holds that much; else its socket waits, reading
// nothing, and its peer's further frames wait in the connection (which then takes no more). So one
// company's sockets, however many frames they send, keep the event loop for a bounded share of its
// time and hold a bounded amount of memory, and everyone else's frames and requests go on beside
// them. A socket not signed in yet counts only in its own bucket.
class PushIntake
{
public:
    struct Rates
    {
        double socket = 10;
        double login = 40;
        double company = 400;
    };

    explicit PushIntake(Rates rates) : m_rates(rates) {}

    // The turns a frame of payloadBytes costs.
    static double costOf(qint64 payloadBytes) { return 1.0 + double(payloadBytes / 1024); }
    // 0 when a frame of cost may be read now from socket (of owner, when signed in), counted in
    // its buckets; otherwise the milliseconds until it may, nothing counted.
    qint64 take(const void *socket, const Principal &owner, double cost, qint64 nowMs);
    // Drops the socket's bucket.
    void forget(const void *socket) { m_sockets.remove(socket); }
    // Drops the buckets that have filled up again (as good as new).
    void prune(qint64 nowMs);

private:
    struct Bucket
    {
        double turns = 0;
        qint64 at = 0;
        bool started = false;
    };
    // Fills bucket up to nowMs at perSecond (up to twice that).
    static void fill(Bucket &bucket, double perSecond, qint64 nowMs);
    static qint64 waitFor(const Bucket &bucket, double perSecond, double cost);

    Rates m_rates;
    QHash<const void *, Bucket> m_sockets;
    QHash<QString, Bucket> m_logins; // by company and user
    QHash<QString, Bucket> m_companies;
};
