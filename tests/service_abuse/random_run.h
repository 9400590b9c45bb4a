#pragma once

#include <QByteArray>
#include <QDebug>
#include <QRandomGenerator>
#include <QString>

// The seed and the number of steps of a randomised test, printed as it starts: a new seed each run
// unless CORVANA_SEED names one, and defaultSteps unless CORVANA_STEPS says how many.
struct RandomRun
{
    explicit RandomRun(int defaultSteps)
        : seed(qEnvironmentVariableIsSet("CORVANA_SEED")
                   ? quint32(qEnvironmentVariableIntValue("CORVANA_SEED"))
                   : QRandomGenerator::global()->generate()),
          steps(qEnvironmentVariableIsSet("CORVANA_STEPS") ? qEnvironmentVariableIntValue("CORVANA_STEPS")
                                                           : defaultSteps)
    {
        qInfo() << "seed" << seed << "steps" << steps << "(CORVANA_SEED, CORVANA_STEPS replay)";
    }

    // A broken rule's message, with the way to run this run again.
    QByteArray failure(const QString &what) const
    {
        return QStringLiteral("%1; replay with CORVANA_SEED=%2").arg(what).arg(seed).toUtf8();
    }

    const quint32 seed;
    const int steps;
};
