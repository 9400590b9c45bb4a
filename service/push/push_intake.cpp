/*
 * Token buckets that pace the frames push sockets send. take() first brings every bucket a frame
 * counts in up to the present and takes the longest wait any of them asks for. Only when none asks
 * for a wait does it charge the cost to all of them together. A bucket starts full, so prune() can
 * drop login and company buckets that have filled again without changing what any later frame may
 * read.
 */
#include "push/push_intake.h"

#include <cmath>

void PushIntake::fill(Bucket &bucket, double perSecond, qint64 nowMs)
{
    // A bucket holds at most two seconds of its rate, and a new one starts full: a socket at 10
    // per second starts with 20 turns.
    const double most = 2 * perSecond;
    if (!bucket.started) {
        bucket = {most, nowMs, true};
        return;
    }
    bucket.turns = std::min(most, bucket.turns + double(nowMs - bucket.at) * perSecond / 1000.0);
    bucket.at = nowMs;
}

qint64 PushIntake::waitFor(const Bucket &bucket, double perSecond, double cost)
{
    // A frame costlier than a full bucket is read once the bucket is full.
    const double needed = std::min(cost, 2 * perSecond) - bucket.turns;
    // A socket at 10 per second that holds 0.4 turns and is asked for 1 turn waits ceil(0.6 × 1000
    // / 10) = 60 ms. The floor of 1 ms keeps a small positive need from reading as "now".
    return needed <= 0 ? 0 : std::max<qint64>(1, qint64(std::ceil(needed * 1000.0 / perSecond)));
}

qint64 PushIntake::take(const void *socket, const Principal &owner, double cost, qint64 nowMs)
{
    struct Counted
    {
        Bucket *bucket;
        double rate;
    };
    Counted counted[3];
    int count = 0;
    counted[count++] = {&m_sockets[socket], m_rates.socket};
    if (owner.isValid()) {
        counted[count++] = {&m_logins[owner.domain + u'/' + owner.user], m_rates.login};
        counted[count++] = {&m_companies[owner.domain], m_rates.company};
    }
    qint64 wait = 0;
    for (int i = 0; i < count; ++i) {
        fill(*counted[i].bucket, counted[i].rate, nowMs);
        wait = std::max(wait, waitFor(*counted[i].bucket, counted[i].rate, cost));
    }
    // Charging only after every bucket has agreed keeps a frame that one bucket refuses from
    // draining the others.
    if (wait > 0)
        return wait;
    for (int i = 0; i < count; ++i)
        counted[i].bucket->turns -= cost;
    return 0;
}

void PushIntake::prune(qint64 nowMs)
{
    const auto pruneFull = [nowMs](QHash<QString, Bucket> &buckets, double perSecond) {
        // Socket buckets are not pruned here; each one goes only through forget().
        buckets.removeIf([&](QHash<QString, Bucket>::iterator it) {
            fill(it.value(), perSecond, nowMs);
            return it->turns >= 2 * perSecond;
        });
    };
    pruneFull(m_logins, m_rates.login);
    pruneFull(m_companies, m_rates.company);
}
