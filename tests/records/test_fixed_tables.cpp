/*
 * Checks the program's fixed lookup tables and one derived amount: the expense category list and
 * the label of a category value, the label of a unit code, and TasksModel's amount from unit price
 * and quantity. Label lookups take a translation function of (default text, key). The two
 * functions here either keep the Turkish default or return the key with an "en:" prefix, so each
 * row shows which path a lookup took.
 */
#include "test_records.h"

#include "records/expense_category.h"
#include "records/tasks_model.h"
#include "records/unit_constants.h"

#include <QSet>
#include <QtTest>

namespace {

// A language without a table shows the Turkish defaults.
QString turkishDefault(const QString &defaultText, const QString &)
{
    return defaultText;
}

// A language table holding every key.
QString keyTable(const QString &, const QString &key)
{
    return "en:" + key;
}

} // namespace

void TestRecords::expenseCategories()
{
    // The leading :: picks the free function rather than the test slot of the same name.
    const QList<ExpenseCategory> &categories = ::expenseCategories();
    QCOMPARE(categories.size(), 21);
    QSet<QString> values;
    QSet<QString> keys;
    for (const ExpenseCategory &category : categories) {
        values.insert(category.value);
        keys.insert(category.name.key);
    }
    // Sets as large as the list prove that no value and no name key appears twice among the 21
    // categories.
    QCOMPARE(values.size(), 21);
    QCOMPARE(keys.size(), 21);
    QCOMPARE(categories.first().value, "yemek");
    QCOMPARE(categories.last().value, "diger");
    QCOMPARE(categories.last().color, 0xFF000000u);
}

void TestRecords::expenseCategoryName_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("name");

    QTest::newRow("value") << "yakit" << false << "Yakıt";
    QTest::newRow("translated value") << "yakit" << true << "en:L548";
    QTest::newRow("last value") << "diger" << false << "Diğer";
    // A label given where a value is expected, or a tag that is no category, comes back unchanged,
    // even when translated.
    QTest::newRow("label instead of value") << "Yakıt" << false << "Yakıt";
    QTest::newRow("other tag") << "expense" << true << "expense";
    QTest::newRow("empty") << "" << true << "";
}

void TestRecords::expenseCategoryName()
{
    QFETCH(QString, value);
    QFETCH(bool, translated);
    QFETCH(QString, name);
    QCOMPARE(getExpenseCategoryName(value, translated ? keyTable : turkishDefault), name);
}

void TestRecords::unitLabel_data()
{
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<std::optional<QString>>("label");

    // Builds the optional from UTF-8 so that labels with Turkish letters compare as written.
    const auto text = [](const char *value) { return std::optional<QString>(QString::fromUtf8(value)); };
    QTest::newRow("pcs") << text("pcs") << false << text("Adet");
    QTest::newRow("translated pcs") << text("pcs") << true << text("en:L11");
    QTest::newRow("dm3") << text("dm3") << false << text("Desimetre Küp");
    // Unit codes match case-sensitively: M2 finds no label and comes back as given; a null code
    // gives null.
    QTest::newRow("upper case") << text("M2") << false << text("M2");
    QTest::newRow("empty") << text("") << true << text("");
    QTest::newRow("null") << std::optional<QString>() << true << std::optional<QString>();
}

void TestRecords::unitLabel()
{
    QFETCH(std::optional<QString>, code);
    QFETCH(bool, translated);
    QFETCH(std::optional<QString>, label);
    QCOMPARE(UnitConstants().getLangCode(code, translated ? keyTable : turkishDefault), label);
    // The unit table's size is checked on every row.
    QCOMPARE(UnitConstants::units().size(), 15);
}

void TestRecords::taskAmount_data()
{
    QTest::addColumn<std::optional<double>>("unitPrice");
    QTest::addColumn<std::optional<double>>("quantity");
    QTest::addColumn<double>("amount");

    // 12 × 2.5 = 30; when either factor is empty, calculateAmount sets 0 rather than leaving the
    // amount empty.
    QTest::newRow("both set") << std::optional<double>(12.0) << std::optional<double>(2.5) << 30.0;
    QTest::newRow("empty quantity") << std::optional<double>(12.0) << std::optional<double>() << 0.0;
    QTest::newRow("empty price") << std::optional<double>() << std::optional<double>(3.0) << 0.0;
    // 249.975 exactly: stored as the cents it shows.
    QTest::newRow("awkward price") << std::optional<double>(33.33) << std::optional<double>(7.5) << 249.98;
}

void TestRecords::taskAmount()
{
    QFETCH(std::optional<double>, unitPrice);
    QFETCH(std::optional<double>, quantity);
    QFETCH(double, amount);
    TasksModel task;
    task.unitPrice = unitPrice;
    task.quantity = quantity;
    task.calculateAmount();
    // The amount is compared as a set optional, so every row expects a value after
    // calculateAmount.
    QCOMPARE(task.amount, std::optional<double>(amount));
}
