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
    // The start, five outer and five inner points, and the closing point.
    QCOMPARE(star.elementCount(), 12);
    QCOMPARE(QPointF(star.elementAt(0)), QPointF(size.width(), size.width() / 2));
    for (int i = 1; i <= 10; ++i) {
        const double radius = QLineF(centre, star.elementAt(i)).length();
        QVERIFY2(qAbs(radius - (i % 2 ? outerRadius : innerRadius)) < 1e-9, qPrintable(QString::number(i)));
    }
}
