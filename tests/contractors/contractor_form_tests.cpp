/*
 * Tests for the contractor add and edit form: what a save sends, one window per record, the name
 * check, a refused save, the phone rows and a sub-user's save. Each test builds a ProjectsFixture,
 * opens ContractorAdd through its static open, and reaches the form with topForm and its window as
 * the last of openWindows. Saves are checked two ways: through the "record.new" requests the
 * fixture's recorder caught, and through the global contractor list or the fixture's stored
 * collection. The recorder is cleared just before a save, so only that save's requests are
 * counted.
 */
#include "test_contractors.h"

#include "contractors_helpers.h"
#include "sub_user.h"

#include "accounts/currency_selector_tile.h"
#include "contractors/contractor_add.h"
#include "contractors/contractor_add_state.h"
#include "records/contractor_model.h"
#include "server/record_id_index.h"
#include "shell/controls/custom_save_button.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/text_rows_field.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// findChild returns the first CustomSaveButton under the window, or null when there is none; the
// tests expect one save button per window.
CustomSaveButton *saveButtonOf(ResizableWindow *window)
{
    return window->findChild<CustomSaveButton *>();
}

// Collects the record payload of each "record.new" request, in the order the recorder caught them,
// and skips every other action.
QList<QJsonObject> sentRecords(const RequestRecorder &recorder)
{
    QList<QJsonObject> records;
    for (const RecordedRequest &request : recorder.requests()) {
        if (request.action == QLatin1String("record.new"))
            records.append(request.data.value("record").toObject());
    }
    return records;
}

// Looks the id up in the global list as it stands at the call. It returns null while no push has
// added the record yet, so QTRY_VERIFY can poll it.
std::shared_ptr<ContractorModel> listed(const QString &id)
{
    for (const auto &contractor : contractorList().value()) {
        if (recordId(*contractor) == id)
            return contractor;
    }
    return nullptr;
}

// The first contractor with that exact name wins, so with duplicate names the result depends on
// the list's order.
std::shared_ptr<ContractorModel> listedByName(const QString &name)
{
    for (const auto &contractor : contractorList().value()) {
        if (contractor->name == name)
            return contractor;
    }
    return nullptr;
}

// setCurrentIndex alone does not emit activated, which Qt raises only for user choices, so it is
// emitted by hand to reach whatever the tile connects to it. An unknown code gives index -1, which
// clears the selection.
void chooseCurrency(CurrencySelectorTile *tile, const QString &code)
{
    QComboBox *currencies = tile->dropDown();
    const int index = currencies->findData(code);
    currencies->setCurrentIndex(index);
    Q_EMIT currencies->activated(index);
}

} // namespace

void TestContractors::newContractorThenEdit()
{
    ProjectsFixture fixture(true);
    // A fixed clock makes both stamps predictable: created_at and updated_at must both equal this
    // value below.
    Clock::setNow(QDateTime::fromMSecsSinceEpoch(1765000000000));
    ContractorAdd::open();
    auto *form = fixture.topForm<ContractorAdd>();
    QVERIFY(form);
    ResizableWindow *window = fixture.openWindows().constLast();
    QCOMPARE(window->title(), QStringLiteral("Yeni Yüklenici"));
    QCOMPARE(window->subTitle(), QString());
    // QTRY_COMPARE is used because focus reaches the name edit only after the window is shown, not
    // during open.
    QTRY_COMPARE(form->focusWidget(), form->nameField()->edit());
    QCOMPARE(form->nameField()->label(), QStringLiteral("Yüklenici Adı"));
    QVERIFY(form->currencyTile()->dropDown()->isEnabled());
    typeText(form->nameField()->edit(), "Demir");
    chooseCurrency(form->currencyTile(), "EUR");
    // Requests made while the form opened are dropped, so the count below sees only the save.
    fixture.recorder().clear();
    QTest::mouseClick(saveButtonOf(window), Qt::LeftButton);
    // The window closes only once the save has finished, so waiting for it to go is the cue to
    // read what was sent.
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    QList<QJsonObject> sent = sentRecords(fixture.recorder());
    QCOMPARE(sent.size(), 1);
    QJsonObject record = sent.first();
    QStringList keys = record.keys();
    keys.sort();
    // A new record sends exactly these nine keys and no _id, _key or _rev; those appear only on an
    // edit, as the second half checks.
    QCOMPARE(keys, (QStringList{"archived", "balance", "created_at", "created_by", "default_currency", "name",
                                "phones", "updated_at", "updated_by"}));
    // An untouched form still sends its single phone row, empty.
    QCOMPARE(record.value("phones").toArray(), QJsonArray{""});
    QCOMPARE(record.value("archived"), QJsonValue(false));
    QCOMPARE(record.value("default_currency").toString(), QStringLiteral("EUR"));
    QCOMPARE(record.value("created_at").toInteger(), 1765000000000);
    QCOMPARE(record.value("updated_at").toInteger(), 1765000000000);
    QCOMPARE(record.value("created_by").toString(), currentUserId());
    QCOMPARE(record.value("updated_by").toString(), currentUserId());
    const QJsonObject balance = record.value("balance").toObject();
    QCOMPARE(balance.size(), 5);
    for (const char *code : {"TRY", "USD", "EUR", "PLN", "AZN"})
        QCOMPARE(balance.value(code).toDouble(-1), 0.0);

    // The global list has it only through the service's push.
    QTRY_VERIFY(listedByName("Demir"));
    // This is the global list's shared instance, the same one a page would pass to open.
    const std::shared_ptr<ContractorModel> stored = listedByName("Demir");

    // 60000 ms after the creation stamp, so the edit's updated_at can be told apart from
    // created_at.
    Clock::setNow(QDateTime::fromMSecsSinceEpoch(1765000060000));
    ContractorAdd::open(stored);
    auto *edit = fixture.topForm<ContractorAdd>();
    window = fixture.openWindows().constLast();
    QCOMPARE(window->title(), QStringLiteral("Yüklenici Düzenle"));
    QCOMPARE(window->subTitle(), QStringLiteral("Demir"));
    // The default currency is locked once the contractor exists, but the tile still shows the
    // stored "EUR".
    QVERIFY(!edit->currencyTile()->dropDown()->isEnabled());
    QCOMPARE(edit->currencyTile()->currency(), QStringLiteral("EUR"));
    QCOMPARE(edit->nameField()->text(), QStringLiteral("Demir"));
    fixture.recorder().clear();
    edit->saveContractor();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    sent = sentRecords(fixture.recorder());
    QCOMPARE(sent.size(), 1);
    record = sent.first();
    // An edit resends the stored identity and creation fields unchanged. Only the update fields
    // move: 1765000060000 against the earlier 1765000000000.
    QCOMPARE(record.value("_id").toString(), *stored->id);
    QCOMPARE(record.value("_key").toString(), *stored->key);
    QCOMPARE(record.value("_rev").toString(), *stored->rev);
    QCOMPARE(record.value("created_at").toInteger(), *stored->createdAt);
    QCOMPARE(record.value("created_by").toString(), *stored->createdBy);
    QCOMPARE(record.value("updated_at").toInteger(), 1765000060000);
    QCOMPARE(record.value("updated_by").toString(), currentUserId());
    // The shared instance was never touched.
    QCOMPARE(*stored->updatedAt, 1765000000000);
}

void TestContractors::windowsByRecord()
{
    ProjectsFixture fixture;
    // Both records share a name, so a window is matched to its record by id and not by name.
    const QString first = fixture.write("contractors", {{"name", "ali usta"}}).value("_id").toString();
    const QString second = fixture.write("contractors", {{"name", "ali usta"}}).value("_id").toString();
    QTRY_VERIFY(listed(first) && listed(second));
    ContractorAdd::open(listed(first));
    ContractorAdd::open(listed(second));
    QCOMPARE(fixture.openWindows().size(), 2);
    // Reopening the first record adds no window.
    ContractorAdd::open(listed(first));
    QCOMPARE(fixture.openWindows().size(), 2);
    // A new record's form asked for twice (a double press of its button) opens once.
    ContractorAdd::open();
    // The unsaved form is a third window alongside the two edit windows.
    QCOMPARE(fixture.openWindows().size(), 3);
    ContractorAdd::open();
    QCOMPARE(fixture.openWindows().size(), 3);
}

// Each row pairs a typed name with the error expected after a save; an empty message means the
// save should go through.
void TestContractors::nameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << QStringLiteral("Bu alan boş bırakılamaz");
    // A single space passes the check and is stored as typed (see the comparison at the end), so
    // only truly empty text is refused.
    QTest::newRow("one blank") << QStringLiteral(" ") << QString();
}

void TestContractors::nameCheck()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    ProjectsFixture fixture(true);
    ContractorAdd::open();
    auto *form = fixture.topForm<ContractorAdd>();
    typeText(form->nameField()->edit(), name);
    fixture.recorder().clear();
    form->saveContractor();
    QCOMPARE(form->nameField()->errorText(), message);
    if (!message.isEmpty()) {
        // The 100 ms wait gives a save that wrongly started time to send, before the test checks
        // that nothing was sent.
        QTest::qWait(100);
        QVERIFY(sentRecords(fixture.recorder()).isEmpty());
        QVERIFY(!form->state().saving().value());
        QCOMPARE(fixture.openWindows().size(), 1);
        return;
    }
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    // The stored name must equal the typed one exactly, including a lone space.
    QCOMPARE(fixture.stored("contractors").first().toObject().value("name").toString(), name);
}

void TestContractors::refusedSaveKeepsWindow()
{
    ProjectsFixture fixture;
    ContractorAdd::open();
    auto *form = fixture.topForm<ContractorAdd>();
    ResizableWindow *window = fixture.openWindows().constLast();
    typeText(form->nameField()->edit(), "demir");
    QTest::keyClicks(form->phonesField()->rows()[0]->edit(), "555");
    // Once the service is cut off, the save below fails.
    fixture.cutOffService();
    QTest::mouseClick(saveButtonOf(window), Qt::LeftButton);
    // Checked straight after the click, with no event-loop turn, so the saving flag and the
    // disabled button are set as the save starts.
    QVERIFY(form->state().saving().value());
    QVERIFY(!saveButtonOf(window)->isEnabled());
    // Once the failure comes back, the window stays open, the button is enabled again and both
    // entered values remain.
    QTRY_VERIFY(!form->state().saving().value());
    QCOMPARE(fixture.openWindows().size(), 1);
    QVERIFY(saveButtonOf(window)->isEnabled());
    QCOMPARE(form->nameField()->text(), QStringLiteral("demir"));
    QCOMPARE(form->phonesField()->rows()[0]->text(), QStringLiteral("555"));
}

void TestContractors::phoneRows()
{
    ProjectsFixture fixture;
    ContractorAdd::open();
    auto *form = fixture.topForm<ContractorAdd>();
    typeText(form->nameField()->edit(), "demir");
    TextRowsField *phones = form->phonesField();
    // The lone first row offers no remove button (null).
    QVERIFY(!phones->removeButton(0));
    QCOMPARE(phones->rows()[0]->label(), QStringLiteral("Telefon 1"));
    phones->rows()[0]->edit()->insert("a1b2"); // one edit, as a paste makes it
    // Only digits are kept from a whole inserted string: "a1b2" becomes "12".
    QCOMPARE(phones->rows()[0]->text(), QStringLiteral("12"));
    // A typed non-digit is dropped as well, leaving "12".
    QTest::keyClicks(phones->rows()[0]->edit(), "x");
    QCOMPARE(phones->rows()[0]->text(), QStringLiteral("12"));
    QTest::mouseClick(phones->addButton(), Qt::LeftButton);
    QTRY_COMPARE(phones->rows().size(), 2);
    QTest::keyClicks(phones->rows()[1]->edit(), "222");
    QTest::mouseClick(phones->addButton(), Qt::LeftButton);
    QTRY_COMPARE(phones->rows().size(), 3);
    QTest::keyClicks(phones->rows()[2]->edit(), "333");
    // Removing the middle row moves "333" up and relabels it "Telefon 2", so a label follows the
    // row's position and not the order rows were added.
    QTest::mouseClick(phones->removeButton(1), Qt::LeftButton);
    QTRY_COMPARE(phones->rows().size(), 2);
    QCOMPARE(phones->rows()[1]->text(), QStringLiteral("333"));
    QCOMPARE(phones->rows()[1]->label(), QStringLiteral("Telefon 2"));
    // The form's state keeps the phones in row order, with the removed one gone.
    QCOMPARE(form->state().contractor().phones, (QStringList{"12", "333"}));
    form->saveContractor();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    QCOMPARE(fixture.stored("contractors").first().toObject().value("phones").toArray(),
             (QJsonArray{"12", "333"}));

    // The phone layout: the form's own title bar, whose save icon rests while a save runs.
    const DeviceType before = deviceType().value();
    // The device type is changed only around the construction and restored at once: the layout is
    // fixed when the form is built, and later tests keep the previous type.
    deviceType().set(DeviceType::mobile);
    ContractorAdd phoneForm(std::make_shared<ContractorModel>(
                                ContractorModel::fromJson(fixture.stored("contractors").first().toObject())),
                            "key");
    deviceType().set(before);
    QVERIFY(phoneForm.property(MdiController::kOwnPhoneTitleBar).toBool());
    QVERIFY(phoneForm.phoneSaveButton()->isEnabled());
    // Setting the saving flag directly, with no request sent, is enough to disable the phone save
    // button.
    phoneForm.state().saving().set(true);
    QVERIFY(!phoneForm.phoneSaveButton()->isEnabled());
}

// The contractors page's key is all a sub-user needs to store a new contractor; it comes back by push.
void TestContractors::subUserWithContractorsKeyStores()
{
    ProjectsFixture fixture(true);
    // The sub-user holds only the contractors menu key.
    actAsSubUser(fixture.service(), fixture.domain(), {"menu_access_contractors"});
    ContractorAdd::open();
    auto *form = fixture.topForm<ContractorAdd>();
    QVERIFY(form);
    typeText(form->nameField()->edit(), "Yetkili Usta");
    QTest::mouseClick(saveButtonOf(fixture.openWindows().constLast()), Qt::LeftButton);
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    // The new contractor reaches the global list by push, so the test polls for it by name.
    QTRY_VERIFY(std::any_of(contractorList().value().cbegin(), contractorList().value().cend(),
                            [](const auto &c) { return c->name == QStringLiteral("Yetkili Usta"); }));
}
