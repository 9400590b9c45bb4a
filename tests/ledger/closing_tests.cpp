#include "form_helpers.h"
#include "test_ledger.h"
#include "unsaved_input_check.h"

#include "accounts/ledger_edit.h"

#include <QJsonArray>

void TestLedger::closingAsksBeforeDroppingInput_data()
{
    QTest::addColumn<bool>("editing");   // a stored entry, else a new one
    QTest::addColumn<bool>("isExpense"); // the expense form, which starts with a category
    QTest::addColumn<QString>("typed");  // the description typed, if any
    QTest::addColumn<QString>("date");   // typed over the date shown, if any, and not yet taken
    QTest::addColumn<bool>("escape");    // closed with Escape, else with the close button
    QTest::newRow("new, nothing typed") << false << false << QString() << QString() << false;
    QTest::newRow("new expense, nothing typed, Escape") << false << true << QString() << QString() << true;
    QTest::newRow("new, typed") << false << false << QStringLiteral("kira") << QString() << false;
    QTest::newRow("edited, nothing typed, Escape") << true << false << QString() << QString() << true;
    QTest::newRow("edited expense, nothing typed") << true << true << QString() << QString() << false;
    QTest::newRow("edited, typed, Escape")
        << true << false << QStringLiteral(" ödemesi") << QString() << true;
    QTest::newRow("edited, a date typed, Escape")
        << true << false << QString() << QStringLiteral("05.12.2026") << true;
    QTest::newRow("edited, one digit of a date")
        << true << false << QString() << QStringLiteral("0") << false;
    QTest::newRow("new expense, a date typed")
        << false << true << QString() << QStringLiteral("01.03.2026") << false;
}

// What the form fills in itself (the date, the currency a project end forces, the amount and the
// category it shows) is no input.
void TestLedger::closingAsksBeforeDroppingInput()
{
    QFETCH(bool, editing);
    QFETCH(bool, isExpense);
    QFETCH(QString, typed);
    QFETCH(QString, date);
    QFETCH(bool, escape);
    m_fixture = std::make_unique<LedgerFixture>();
    LedgerFormView *form = nullptr;
    if (editing) {
        const QJsonObject stored = m_fixture->storeLedger(
            {{"_from", "projects/P1"},
             {"_to", "accounts/A1"},
             {"value", 1500},
             {"currency", "EUR"},
             {"date", 1741170000000.0},
             {"description", "kira"},
             {"tags", isExpense ? QJsonArray{"expense", "yemek"} : QJsonArray{"payment"}}});
        QVERIFY(!stored.value("_id").toString().isEmpty());
        LedgerEdit::open(LedgerModel::fromJson(stored), true, true, QStringLiteral("düzenle"),
                         {isExpense, true});
        form = m_fixture->lastForm();
        QVERIFY(LedgerFixture::settle(form));
    } else {
        form = openAdd(*m_fixture, QStringLiteral("projects/P1"), std::nullopt, true,
                       SourceListType::projects, SourceListType::accounts, {isExpense});
        QVERIFY(form);
        QCOMPARE(form->state().currency(), QStringLiteral("EUR"));
    }
    m_fixture->recorder().clear();
    QLineEdit *description = form->descriptionField()->edit();
    const QString text = description->text() + typed;
    if (!typed.isEmpty()) {
        description->end(false);
        description->insert(typed); // Turkish letters go in as an input method puts them
    }
    if (!date.isEmpty()) {
        form->dateField()->selectAll();
        QTest::keyClicks(form->dateField(), date);
    }
    UnsavedInputCheck::check(m_fixture->lastWindow(), escape, !typed.isEmpty() || !date.isEmpty(), [&] {
        QCOMPARE(description->text(), text);
        if (!date.isEmpty())
            QCOMPARE(form->dateField()->text(), date);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_fixture->requests(QStringLiteral("record.new")).size(), 0);
}
