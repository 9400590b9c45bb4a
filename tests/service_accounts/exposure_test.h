#pragma once

#include <QObject>

// Runs last: no reply, list, filter result or pushed frame that the other account tests received
// carries a "password" member.
class ExposureTest : public QObject
{
    Q_OBJECT

private slots:
    void nothingCarriesAPassword();
};
