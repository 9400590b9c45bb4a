/*
 * Tests the expense category strip. It must report its value only once, after it is first shown,
 * and not again when hidden and shown. A tap or a Space key on a chip reports every time and moves
 * the mark. Each chip's name must fit inside the chip's width. The marked helper reads the
 * selection from the chips themselves, apart from what the strip reports.
 */
#include "test_ledger.h"

#include "accounts/expense_chip.h"
#include "accounts/expense_selection_widget.h"
#include "records/expense_category.h"

#include <QTest>

namespace {

// Collects the values of the selected chips in strip order, so a test can compare the visible mark
// with the value the strip reported.
QStringList marked(const ExpenseSelectionWidget &strip)
{
    QStringList values;
    for (const ExpenseChip *chip : strip.chips())
        if (chip->isSelected())
            values.append(chip->value());
    return values;
}

} // namespace

void TestLedger::stripReportsOnceAfterFirstFrame_data()
{
    QTest::addColumn<std::optional<QString>>("initial");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("reported");
    // Without an initial value "yemek" is both marked and reported. A known category is marked and
    // reported as given. The unknown "xyz" marks no chip yet is still reported unchanged.
    QTest::newRow("no initial value") << std::optional<QString>() << QStringList{"yemek"} << "yemek";
    QTest::newRow("a category") << std::optional<QString>("yakit") << QStringList{"yakit"} << "yakit";
    QTest::newRow("no category") << std::optional<QString>("xyz") << QStringList() << "xyz";
}

void TestLedger::stripReportsOnceAfterFirstFrame()
{
    QFETCH(std::optional<QString>, initial);
    QFETCH(QStringList, marked);
    QFETCH(QString, reported);

    QStringList reports;
    ExpenseSelectionWidget strip([&](const QString &value) { reports.append(value); }, initial);
    QCOMPARE(strip.chips().size(), 21);
    QCOMPARE(strip.chips().first()->size(), QSize(70, 90));
    QCOMPARE(::marked(strip), marked);
    // A short wait lets any queued work run, so an empty report list here means construction alone
    // reported nothing.
    QTest::qWait(20);
    QVERIFY2(reports.isEmpty(), "nothing is reported before the strip shows");
    strip.show();
    QTRY_COMPARE(reports, QStringList{reported});
    // Hidden and shown again, it does not report again.
    strip.hide();
    strip.show();
    QTest::qWait(20);
    QCOMPARE(reports, QStringList{reported});
}

void TestLedger::stripTapReportsEveryTime()
{
    QStringList reports;
    ExpenseSelectionWidget strip([&](const QString &value) { reports.append(value); }, std::nullopt);
    strip.resize(500, 110);
    strip.show();
    // The first show reports the default "yemek" once; the clicks below add to this count.
    QTRY_COMPARE(reports.size(), 1);

    // A click on the chip already marked reports it again; a click elsewhere moves the mark.
    ExpenseChip *first = strip.chip("yemek");
    // Clicks whatever widget lies under the chip's centre in the chip's parent, at that point, as
    // a real mouse press would land.
    QTest::mouseClick(first->parentWidget()->childAt(first->geometry().center()), Qt::LeftButton, {},
                      first->geometry().center());
    QCOMPARE(reports, (QStringList{"yemek", "yemek"}));
    ExpenseChip *fuel = strip.chip("yakit");
    QTest::mouseClick(fuel->parentWidget()->childAt(fuel->geometry().center()), Qt::LeftButton, {},
                      fuel->geometry().center());
    QCOMPARE(reports.last(), QStringLiteral("yakit"));
    QCOMPARE(marked(strip), QStringList{"yakit"});
    QCOMPARE(strip.selectedValue(), QStringLiteral("yakit"));

    // The keyboard taps the focused chip.
    ExpenseChip *food = strip.chip("malzeme");
    food->setFocus();
    QTest::keyClick(food, Qt::Key_Space);
    QCOMPARE(reports.last(), QStringLiteral("malzeme"));
    QCOMPARE(marked(strip), QStringList{"malzeme"});
}

void TestLedger::stripNamesFit()
{
    ExpenseSelectionWidget strip([](const QString &) {}, std::nullopt);
    for (const ExpenseChip *chip : strip.chips()) {
        QVERIFY(chip->namePixelSize() >= 12);
        QFont font = chip->font();
        font.setPixelSize(chip->namePixelSize());
        // At the pixel size the chip chose, its shown name must fit the 70-pixel chip width less
        // 16. The chip's value names any failing chip in the message.
        QVERIFY2(QFontMetrics(font).horizontalAdvance(chip->shownName()) <= 70 - 16,
                 qPrintable(chip->value()));
    }
    // A short name keeps the largest size; a long one shrinks.
    QVERIFY(strip.chip("ev")->namePixelSize() > strip.chip("dekorasyon")->namePixelSize() ||
            strip.chip("dekorasyon")->shownName() != QStringLiteral("Dekorasyon"));
}
