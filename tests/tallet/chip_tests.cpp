/*
 * Checks the multiplier chip: a multiplier of 1.0 yields an empty widget that takes no space, and
 * any other value yields a bold plain-text label reading x and the multiplier, with trailing zeros
 * dropped.
 */
#include "test_tallet.h"

#include "tallet/multiplier_chip.h"

#include <QLabel>
#include <QTest>

#include <memory>

void TestTallet::multiplierChip_data()
{
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<QString>("text");

    QTest::newRow("1.0 shows nothing") << 1.0 << QString();
    QTest::newRow("1.25") << 1.25 << "x1.25";
    QTest::newRow("2.0") << 2.0 << "x2";
    QTest::newRow("below one") << 0.5 << "x0.5";
}

void TestTallet::multiplierChip()
{
    QFETCH(double, multiplier);
    QFETCH(QString, text);

    QWidget host;
    std::unique_ptr<QWidget> chip(::multiplierChip(multiplier, &host));
    host.show();
    auto *label = qobject_cast<QLabel *>(chip.get());
    if (text.isNull()) {
        QVERIFY(!label);
        // The empty chip is not a label and can neither ask for nor take any space.
        QCOMPARE(chip->sizeHint().expandedTo(chip->minimumSize()), QSize(0, 0));
        QCOMPARE(chip->maximumSize(), QSize(0, 0));
        return;
    }
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QVERIFY(label->font().bold());
    QCOMPARE(label->contentsMargins().left(), 5);
    QCOMPARE(label->textFormat(), Qt::PlainText);
}
