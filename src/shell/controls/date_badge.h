#pragma once

#include <QColor>
#include <QDateTime>
#include <QRect>
#include <QString>

class QPainter;

// The date badge of the ledger lists: 45 × 54, corners rounded 8, a soft shadow; a top band with
// the weekday's abbreviation in capitals and under it the day of the month in white.
namespace DateBadge {

constexpr int kWidth = 45;
constexpr int kHeight = 54;

struct Look
{
    QColor fill;
    QColor band;
    QColor bandText;
    int dayPixelSize = 20;
    double opacity = 1.0;
    QColor day = Qt::white;
};

// The green badge of money coming in and the red one of money going out.
Look green();
Look red();

// The weekday of `date` abbreviated in the settings' language, in capitals ("PZT" for a Monday in
// Turkish).
QString weekday(const QDateTime &date);

// Draws the badge with its top-left corner at `topLeft`.
void paint(QPainter &painter, const QPoint &topLeft, const QDateTime &date, const Look &look);

} // namespace DateBadge
