/*
 * Runs the service's isUserTaken request and mirrors its progress in three observables, which
 * bindMark turns into an AvailabilityMark state. check raises checking, and both the failure and
 * the success path lower it and emit ended. The optional done runs once the request's future has
 * finished.
 */
#include "app/login/availability_check.h"

#include "app/login/availability_mark.h"
#include "server/server.h"

void AvailabilityCheck::check(const QJsonObject &data, std::function<void()> done)
{
    checking.set(true);
    const QFuture<void> answer = server().isUserTaken.run(
        this,
        [this] {
            // A failure clears answered but leaves taken as it was.
            answered.set(false);
            checking.set(false);
            Q_EMIT ended();
        },
        [this](bool isTaken) {
            taken.set(isTaken);
            answered.set(true);
            checking.set(false);
            Q_EMIT ended();
        },
        data);
    whenFinished(answer, this, [done = std::move(done)] {
        if (done)
            done();
    });
}

void AvailabilityCheck::reset()
{
    answered.set(false);
    taken.set(false);
}

void AvailabilityCheck::bindMark(AvailabilityMark *mark, bool goodWhenTaken)
{
    const auto update = [this, mark, goodWhenTaken] {
        // checking takes precedence over any earlier answer, so the spinner shows even while an
        // old result is still stored.
        if (checking.value())
            mark->setMark(AvailabilityMark::Mark::checking);
        else if (!answered.value())
            mark->setMark(AvailabilityMark::Mark::none);
        else
            mark->setMark(taken.value() == goodWhenTaken ? AvailabilityMark::Mark::good
                                                         : AvailabilityMark::Mark::bad);
    };
    // All three observables drive the same update, with mark as the listener context.
    checking.listen(mark, update);
    answered.listen(mark, update);
    taken.listen(mark, update);
}
