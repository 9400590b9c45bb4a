/*
 * Checks the outline drawStar builds for a given size. The path must start at (width, width/2) and
 * have ten distinct corners that alternate between outer and inner radius around the centre. For
 * 20 by 10 the centre is (10,10), the outer radius is 10 and the inner is 4, so the first point
 * (20,10) lies 10 away.
 */
#include "test_signin.h"

#include "app/login/confetti_widget.h"

#include <QLineF>
#include <QTest>

void TestSignIn::starOutline_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("outerRadius");
    QTest::addColumn<double>("innerRadius");
    QTest::newRow("20 by 10") << QSizeF(20, 10) << QPointF(10, 10) << 10.0 << 4.0;
    QTest::newRow("30 by 15") << QSizeF(30, 15) << QPointF(15, 15) << 15.0 << 6.0;
}

void TestSignIn::starOutline()
{
    QFETCH(QSizeF, size);
    QFETCH(QPointF, centre);
    QFETCH(double, outerRadius);
    QFETCH(double, innerRadius);
    const QPainterPath star = drawStar(size);
    QCOMPARE(QPointF(star.elementAt(0)), QPointF(size.width(), size.width() / 2));
    // The corners, each once: outer and inner by turns, starting with the outer one at the start.
    QList<QPointF> corners;
    // Repeated neighbouring points are merged with qFuzzyCompare, so a corner counts once even
    // where the path lists it more than once.
    for (int i = 0; i < star.elementCount(); ++i) {
        const QPointF point = star.elementAt(i);
        if (corners.isEmpty() ||
            (!qFuzzyCompare(corners.last().x(), point.x()) || !qFuzzyCompare(corners.last().y(), point.y())))
            corners.append(point);
    }
    // A closed path ends on its start point; that copy is dropped so the first corner is not
    // counted twice.
    if (qFuzzyCompare(corners.last().x(), corners.first().x()) &&
        qFuzzyCompare(corners.last().y(), corners.first().y()))
        corners.removeLast();
    QCOMPARE(corners.size(), 10);
    for (int i = 0; i < corners.size(); ++i) {
        const double radius = QLineF(centre, corners[i]).length();
        // Even indices must lie at the outer radius and odd ones at the inner; a failure reports
        // the corner's index.
        QVERIFY2(qAbs(radius - (i % 2 ? innerRadius : outerRadius)) < 1e-9, qPrintable(QString::number(i)));
    }
}
