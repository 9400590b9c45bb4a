#pragma once

#include <QObject>

// Inputs at and beyond the service's limits: stored record size, Base64 uploads up to the file
// cap, and whole numbers beyond 2^53 in conditions.
class InputLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void recordsAreCappedInSize();
    void base64UploadReachesTheFileCap();
    void largeWholeNumbersCompareAlike_data();
    void largeWholeNumbersCompareAlike();
};
