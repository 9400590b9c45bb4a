/*
 * Drives LedgerEdit against LedgerFixture's recorded service to check what a save sends and what
 * the stored ledger holds afterwards. The tests cover tags, a single replacing write, negative
 * amounts, refused writes, euro-only links, swapping sides, language changes and attachments.
 * storedEntry writes a base entry through the fixture and clears the recorder, openEdit opens the
 * editor and waits for it to settle, and sentRecord takes the record from the last record.new
 * request. Each test therefore counts only the requests its own editing causes.
 */
#include "form_helpers.h"
#include "test_ledger.h"

#include "accounts/expense_selection_widget.h"
#include "accounts/ledger_details_dialog.h"
#include "accounts/ledger_edit.h"
#include "accounts/ledger_form_titles.h"
#include "documents/link_card.h"
#include "documents/link_explorer.h"
#include "records/project_contractors_model.h"
#include "shell/mdi/resizable_window.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using Type = SourceListType;

// A stored entry as the program's lists hold it.
LedgerModel storedEntry(LedgerFixture &fixture, const QJsonObject &changes)
{
    QJsonObject record{{"_from", "accounts/main"},
                       {"_to", "accounts/A1"},
                       {"value", 1500},
                       {"currency", "TRY"},
                       {"date", 1741170000000.0},
                       {"description", "kira"},
                       {"tags", QJsonArray{"payment"}}};
    // Changes replace base members of the same name, so a test overrides just what it needs.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    const QJsonObject stored = fixture.storeLedger(record);
    // Warns instead of failing, because QtTest's check macros cannot be used in a function that
    // returns a value.
    if (stored.value("_id").toString().isEmpty())
        qWarning() << "not stored:" << stored;
    // Clears the recorder so the write that stored the entry is not counted as one the editor
    // made.
    fixture.recorder().clear();
    return LedgerModel::fromJson(stored);
}

LedgerEdit *openEdit(LedgerFixture &fixture, const LedgerModel &record, bool isExpense = false,
                     bool sourceEnabled = true, bool targetEnabled = true, bool swappable = true)
{
    // Arguments go to open in this order: swappable, then targetEnabled, then the title, then
    // isExpense and sourceEnabled together.
    LedgerEdit::open(record, swappable, targetEnabled, QStringLiteral("düzenle"), {isExpense, sourceEnabled});
    auto *form = qobject_cast<LedgerEdit *>(fixture.lastForm());
    LedgerFixture::settle(form);
    return form;
}

QJsonObject sentRecord(LedgerFixture &fixture)
{
    // Uses last(), so callers must first wait for at least one record.new request.
    return fixture.requests("record.new").last().data.value("record").toObject();
}

} // namespace

void TestLedger::editorTags_data()
{
    QTest::addColumn<bool>("isExpense");
    QTest::addColumn<QJsonArray>("tags");
    QTest::addColumn<QString>("tap");
    QTest::addColumn<QStringList>("saved");
    // An empty tap means no category is tapped. The row "payment made an expense" shows a payment
    // opened in the expense form saving as expense plus the category the form starts with, and
    // "payment" is dropped.
    QTest::newRow("category changed")
        << true << QJsonArray{"expense", "yemek"} << "yakit" << QStringList{"expense", "yakit"};
    QTest::newRow("category kept") << true << QJsonArray{"expense", "yakit"} << ""
                                   << QStringList{"expense", "yakit"};
    QTest::newRow("payment made an expense")
        << true << QJsonArray{"payment"} << "" << QStringList{"expense", "yemek"};
    QTest::newRow("no tags") << false << QJsonArray() << "" << QStringList{"payment"};
    // Tags other than the editor's own are kept, with payment added after them.
    QTest::newRow("other tag") << false << QJsonArray{"foo"} << "" << QStringList{"foo", "payment"};
    QTest::newRow("payment stays one") << false << QJsonArray{"payment"} << "" << QStringList{"payment"};
}

void TestLedger::editorTags()
{
    QFETCH(bool, isExpense);
    QFETCH(QJsonArray, tags);
    QFETCH(QString, tap);
    QFETCH(QStringList, saved);

    m_fixture = std::make_unique<LedgerFixture>();
    const LedgerModel record = storedEntry(*m_fixture, {{"tags", tags}});
    LedgerEdit *form = openEdit(*m_fixture, record, isExpense);
    QVERIFY(form);
    if (isExpense) {
        // Waits for the category to load before tapping or saving, or the saved tags would lack
        // it.
        QTRY_COMPARE(form->state().categories().size(), 1);
    }
    if (!tap.isEmpty())
        form->expenseStrip()->tap(tap);
    form->save();
    QTRY_COMPARE(m_fixture->requests("record.new").size(), 1);
    QCOMPARE(texts(sentRecord(*m_fixture).value("tags")), saved);
    // A successful save closes the editor's window.
    QTRY_VERIFY(mdiController().windows().isEmpty());
}

void TestLedger::editReplacesInOneRequest()
{
    m_fixture = std::make_unique<LedgerFixture>();
    LedgerModel record = storedEntry(*m_fixture, {});
    const QString oldId = record.id.toString();
    // A delete the service refused has marked the shown instance archived.
    record.archived = true;
    // Kept to check at the end that the editor worked on its own copy and left the caller's record
    // unchanged.
    const LedgerModel before = record;

    LedgerEdit *form = openEdit(*m_fixture, record);
    QCOMPARE(form->descriptionField()->edit()->text(), QStringLiteral("kira"));
    QCOMPARE(form->amountField()->edit()->text(), QStringLiteral("1500"));
    QCOMPARE(form->dateField()->text(), QStringLiteral("05.03.2025"));
    // The picker opens on the stored date, and rejecting it leaves the date field as it was.
    QTest::mouseClick(form->dateField()->pickerButton(), Qt::LeftButton);
    QTRY_VERIFY(form->datePicker());
    QCOMPARE(form->datePicker()->calendar()->selectedDate(), QDate(2025, 3, 5));
    form->datePicker()->reject();
    typeEntry(form, QStringLiteral("kira mart"), QStringLiteral("1750"));
    form->save();
    QTRY_VERIFY(mdiController().windows().isEmpty());

    // No separate archive request: the old entry is retired through the replaces list of the
    // single record.new.
    QCOMPARE(m_fixture->recorder().actions().filter(QStringLiteral("ledger.archive")).size(), 0);
    const QList<RecordedRequest> writes = m_fixture->requests("record.new");
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.first().data.value("replaces").toArray(), QJsonArray{oldId});
    const QJsonObject sent = writes.first().data.value("record").toObject();
    QCOMPARE(sent.value("archived"), QJsonValue(false));
    // _id and _key are left out, so the write creates a new entry rather than overwriting the old
    // one.
    for (const char *member : {"_id", "_key"})
        QVERIFY2(!sent.contains(QLatin1String(member)), member);
    // The revision the entry was loaded with: the service refuses the edit if it changed meanwhile.
    QCOMPARE(sent.value("_rev"), record.rev);
    // The date stays as it was, time of day included.
    QCOMPARE(writes.first().data.value("date").toArray(), QJsonArray{1741170000000.0});

    // After the replacing write, the ledger holds the old entry archived and one new live entry.
    const QJsonArray ledger = m_fixture->ledger();
    QCOMPARE(ledger.size(), 2);
    QVERIFY(m_fixture->stored(oldId).value("archived").toBool());
    QJsonObject live;
    for (const QJsonValue &entry : ledger)
        if (!entry.toObject().value("archived").toBool())
            live = entry.toObject();
    QVERIFY(live.value("_id").toString() != oldId);
    QCOMPARE(live.value("value").toDouble(), 1750.0);
    QCOMPARE(live.value("description").toString(), QStringLiteral("kira mart"));
    QCOMPARE(record, before);
}

void TestLedger::editNegativeEntry_data()
{
    QTest::addColumn<QString>("typed"); // empty: the amount left as loaded
    QTest::addColumn<QString>("note");  // under the field
    QTest::addColumn<double>("saved");  // NaN: the save is refused with the note
    // An untouched negative amount shows its formatted value as the note and is saved as loaded,
    // -250.
    QTest::newRow("left alone") << ""
                                << "-₺250.00" << -250.0;
    // NaN marks a refused save; typing another negative amount turns the note into the error text.
    QTest::newRow("another negative") << "-300"
                                      << "Tutar sıfırdan küçük olamaz." << qQNaN();
    QTest::newRow("made positive") << "300"
                                   << "₺300.00" << 300.0;
}

// The service holds an entry below zero (written by another program): the editor shows it as it is
// and keeps it while its text stays; a typed amount below zero is refused in words.
void TestLedger::editNegativeEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, note);
    QFETCH(double, saved);
    m_fixture = std::make_unique<LedgerFixture>();
    const LedgerModel record = storedEntry(*m_fixture, {{"value", -250}});
    LedgerEdit *form = openEdit(*m_fixture, record);
    QCOMPARE(form->amountField()->edit()->text(), QStringLiteral("-250"));
    if (!typed.isEmpty())
        typeEntry(form, QStringLiteral("kira"), typed);
    QCOMPARE(form->amountNote()->text(), note);
    form->save();
    if (qIsNaN(saved)) {
        QCOMPARE(form->amountField()->errorText(), note);
        // Waits briefly so that a request sent late would still be seen before asserting none was
        // sent.
        QTest::qWait(100);
        QVERIFY(m_fixture->requests("record.new").isEmpty());
        return;
    }
    QTRY_VERIFY(mdiController().windows().isEmpty());
    QCOMPARE(sentRecord(*m_fixture).value("value").toDouble(), saved);
    // Two entries: the archived original and its replacement.
    QTRY_COMPARE(m_fixture->ledger().size(), 2);
}

void TestLedger::editRefusedKeepsTheEntry()
{
    m_fixture = std::make_unique<LedgerFixture>();
    const LedgerModel record = storedEntry(*m_fixture, {});
    // A link that only the client's list holds.
    projectContractorsList().append(std::make_shared<ProjectContractorsModel>(
        ProjectContractorsModel::fromJson({{"_id", "project_contractors/L9"},
                                           {"project_id", "projects/P1"},
                                           {"contractor_id", "contractors/C1"}})));
    LedgerEdit *form = openEdit(*m_fixture, record);
    form->state().pickTarget(QStringLiteral("project_contractors/L9"));
    QCOMPARE(form->state().targetType(), Type::projectcontractors);
    // Picking a link target makes the currency EUR.
    QTRY_COMPARE(form->currencyBox()->currentText(), QStringLiteral("EUR"));
    form->save();
    // Waits until saving ends, so the checks below see the result of the refusal.
    QTRY_VERIFY(!form->state().isSaving().value());
    QCOMPARE(m_fixture->requests("record.new").size(), 1);
    QVERIFY(!m_fixture->notifier().errors.isEmpty());
    QCOMPARE(m_fixture->notifier().errors.last().errorCode, QStringLiteral("bad_request"));
    // After the refusal the editor stays open, and the stored entry is still the only one and not
    // archived.
    QCOMPARE(mdiController().windows().size(), 1);
    QCOMPARE(m_fixture->ledger().size(), 1);
    QVERIFY(!m_fixture->stored(record.id.toString()).value("archived").toBool());
    QTest::qWait(100);
    // No follow-up query is sent after a failed save.
    QVERIFY(m_fixture->requests("query.named").isEmpty());
}

void TestLedger::editToEuroLink()
{
    m_fixture = std::make_unique<LedgerFixture>();
    const LedgerModel record =
        storedEntry(*m_fixture, {{"_to", "project_contractors/L1"}, {"currency", "TRY"}});
    const LedgerModel before = record;
    // Target fixed and swapping off, so the editor shows no swap button.
    LedgerEdit *form = openEdit(*m_fixture, record, false, true, false, false);
    QTRY_COMPARE(form->currencyBox()->currentText(), QStringLiteral("EUR"));
    // A link target leaves EUR as the only currency, so the stored TRY is replaced on save.
    QCOMPARE(form->currencyBox()->count(), 1);
    QVERIFY(!form->swapButton());
    form->save();
    QTRY_VERIFY(mdiController().windows().isEmpty());
    const QJsonObject sent = sentRecord(*m_fixture);
    QCOMPARE(sent.value("currency").toString(), QStringLiteral("EUR"));
    // The link's project is filled in on the sent record beside the link id itself.
    QCOMPARE(sent.value("project_link_id").toString(), QStringLiteral("projects/P1"));
    QCOMPARE(sent.value("project_contractor_link_id").toString(), QStringLiteral("project_contractors/L1"));
    // The link's totals are the service's work in the write; the program asks for nothing more.
    QTRY_COMPARE(
        m_fixture->stored("project_contractors/L1").value("total_paid").toObject().value("EUR").toDouble(),
        1500.0);
    QCOMPARE(
        m_fixture->stored("project_contractors/L1").value("total_paid").toObject().value("TRY").toDouble(),
        0.0);
    QTest::qWait(100);
    QVERIFY(m_fixture->requests("query.named").isEmpty());
    QCOMPARE(record, before);
}

void TestLedger::editorSwapsSidesAndTypes()
{
    m_fixture = std::make_unique<LedgerFixture>();
    const LedgerModel record = storedEntry(*m_fixture, {{"_to", "employees/E1"}});
    LedgerEdit *form = openEdit(*m_fixture, record);
    QCOMPARE(form->state().sourceType(), Type::accounts);
    QCOMPARE(form->state().targetType(), Type::employees);
    QTest::mouseClick(form->swapButton(), Qt::LeftButton);
    // Swapping exchanges from and to, and the side types follow them.
    QCOMPARE(form->state().entry().from, QJsonValue("employees/E1"));
    QCOMPARE(form->state().entry().to, QJsonValue("accounts/main"));
    QCOMPARE(form->state().sourceType(), Type::employees);
    QCOMPARE(form->state().targetType(), Type::accounts);

    // With one end fixed there is no swap.
    QVERIFY(!openEdit(*m_fixture, record, false, false)->swapButton());
    QVERIFY(!openEdit(*m_fixture, record, false, true, false)->swapButton());
    // Each openEdit opens a new window even for the same record, so the first editor and the two
    // new ones make three.
    QCOMPARE(mdiController().windows().size(), 3);
}

void TestLedger::textsFollowTheLanguage()
{
    m_fixture = std::make_unique<LedgerFixture>();
    const LedgerModel record = storedEntry(*m_fixture, {});
    LedgerEdit *form = openEdit(*m_fixture, record);
    // The amount is left empty, so the save is refused and the amount field shows its
    // required-field error.
    typeEntry(form, QStringLiteral("kira"), QString());
    form->save();
    LedgerDetailsDialog details(record, EmployeeModel());
    // A title its opener gives looks itself up again.
    LedgerEdit::open(record, false, true, &paymentEditTitle);
    ResizableWindow *titled = m_fixture->lastWindow();
    QCOMPARE(titled->title(), QStringLiteral("Ödeme Düzenle"));

    lang().replaceAll({{"L43", "Description"},
                       {"L82", "Required"},
                       {"L267", "Source"},
                       {"L491", "Date"},
                       {"L646", "edit payment"}});
    // The replaced lowercase title is capitalized too.
    QCOMPARE(titled->title(), QStringLiteral("Edit Payment"));
    QCOMPARE(form->descriptionField()->label(), QStringLiteral("Description"));
    QCOMPARE(form->amountField()->errorText(), QStringLiteral("Required"));
    QVERIFY(details.rowTitles().contains(QStringLiteral("Source")));
    QVERIFY(details.rowTitles().contains(QStringLiteral("Date")));
    // What was typed stays.
    QCOMPARE(form->descriptionField()->edit()->text(), QStringLiteral("kira"));
    // An empty table brings back the default texts for labels and title alike.
    lang().replaceAll({});
    QCOMPARE(form->descriptionField()->label(), QStringLiteral("Açıklama"));
    QCOMPARE(titled->title(), QStringLiteral("Ödeme Düzenle"));
}

// The attachment strip edits the entry's list: with a and b, an uploaded c is added and a removed b
// taken out, and the saved record carries a and c.
void TestLedger::editorSavesStripAttachments()
{
    m_fixture = std::make_unique<LedgerFixture>();
    const QString a = QStringLiteral("https://example.com/files/1/a.pdf");
    const QString b = QStringLiteral("https://example.com/files/2/b.pdf");
    const LedgerModel record = storedEntry(*m_fixture, {{"attachments", QJsonArray{a, b}}});
    LedgerEdit *form = openEdit(*m_fixture, record);
    QVERIFY(form);
    LinkExplorer *strip = form->attachments();
    // An editable strip takes its editable height.
    QCOMPARE(strip->height(), LinkExplorer::kEditableHeight);
    QCOMPARE(strip->cards().size(), 2);
    // Opening with two stored links leads to two fs.mkdir requests; the pause lets any further
    // ones arrive first.
    QTRY_COMPARE(m_fixture->requests("fs.mkdir").size(), 2);
    QTest::qWait(100);

    QTemporaryDir folder;
    QFile file(folder.filePath("c.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("c") == 1);
    file.close();
    strip->state().upload({file.fileName()});
    QTRY_COMPARE(strip->state().linkList().size(), 3);
    // After the upload the list holds a, b, c, so removing card 1 drops b and leaves c at index 1.
    QTest::mouseClick(strip->cards().at(1)->removeButton(), Qt::LeftButton);
    const QString c = strip->state().linkList().at(1);
    QVERIFY(c.endsWith("/c.txt"));

    form->save();
    QTRY_COMPARE(m_fixture->requests("record.new").size(), 1);
    QCOMPARE(texts(sentRecord(*m_fixture).value("attachments")), (QStringList{a, c}));
    // The whole edit ran without any error reported to the notifier.
    QVERIFY(m_fixture->notifier().errors.isEmpty());
}
