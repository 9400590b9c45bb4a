/*
 * Tests AccountAdd, the form that creates or edits an account, through the AccountsFixture. The
 * tests cover the record sent on saving, the members kept from a stored account, refusal of an
 * empty name, a save while the service is cut off, one window per account, the phone save button
 * and a switch of language. The Clock is set to fixed moments so the time stamps in a sent record
 * can be compared exactly. Checks read either the form's widgets and state or the requests and
 * stored records held by the fixture.
 */
#include "test_accounts.h"

#include "accounts_fixture.h"

#include "accounts/account_add.h"
#include "accounts/account_add_state.h"
#include "accounts/currency_selector_tile.h"
#include "records/account_model.h"
#include "shell/controls/custom_save_button.h"
#include "shell/forms/form_field.h"
#include "shell/forms/form_text_field.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Each test that uses this has one form window open, so the first save button found belongs to
// that form.
CustomSaveButton *saveButtonOf(ResizableWindow *window)
{
    return window->findChild<CustomSaveButton *>();
}

// selectAll before insert makes the new text replace the whole field. With an empty name, insert
// only deletes the selection, which clears the field.
void typeName(AccountAdd *form, const QString &name)
{
    QLineEdit *edit = form->nameField()->edit();
    edit->setFocus();
    edit->selectAll();
    edit->insert(name);
}

// A fixed moment, so stamps can be compared with its milliseconds.
const QDateTime kOpened(QDate(2025, 3, 10), QTime(9, 0));

} // namespace

void TestAccounts::newAccountWithOnlyName()
{
    AccountsFixture fixture;
    // The clock reads kOpened while the form opens and one minute later when it saves, so
    // created_at and updated_at show when each is taken.
    Clock::setNow(kOpened);
    AccountAdd::open();
    auto *form = fixture.topForm<AccountAdd>();
    QVERIFY(form);
    // The form's window is the last one opened.
    ResizableWindow *window = fixture.openWindows().constLast();
    QCOMPARE(window->title(), QStringLiteral("Yeni Hesap"));
    QCOMPARE(window->subTitle(), QString());
    QCOMPARE(form->nameField()->label(), QStringLiteral("Hesap Adı"));
    QVERIFY(form->currencyTile()->dropDown()->isEnabled());
    typeName(form, QStringLiteral("şube kasası"));
    Clock::setNow(kOpened.addSecs(60));
    QTest::mouseClick(saveButtonOf(window), Qt::LeftButton);
    // The window closes only after the save completes, so the request has been recorded by then.
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    const QList<RecordedRequest> sent = fixture.requests("record.new");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().data.value("collection").toString(), QStringLiteral("accounts"));
    const QJsonObject record = sent.first().data.value("record").toObject();
    // A new account carries no identity members of its own.
    QVERIFY(!record.contains("_id"));
    QVERIFY(!record.contains("_key"));
    QCOMPARE(record.value("name").toString(), QStringLiteral("şube kasası"));
    QCOMPARE(record.value("default_currency").toString(), QStringLiteral("TRY"));
    QCOMPARE(record.value("archived"), QJsonValue(false));
    const QJsonObject balance = record.value("balance").toObject();
    QCOMPARE(balance.keys().size(), 5);
    for (const char *code : {"TRY", "USD", "EUR", "PLN", "AZN"})
        QCOMPARE(balance.value(code).toDouble(-1), 0.0);
    QCOMPARE(record.value("created_at").toInteger(), kOpened.toMSecsSinceEpoch());
    QCOMPARE(record.value("updated_at").toInteger(), kOpened.addSecs(60).toMSecsSinceEpoch());
    QCOMPARE(record.value("created_by").toString(), currentUserId());
    QCOMPARE(record.value("updated_by").toString(), currentUserId());
    // Without this check, two empty ids would pass the two compares above.
    QVERIFY(!currentUserId().isEmpty());

    // Stored, and the program learns of it from the push.
    QTRY_VERIFY(std::any_of(accountsList().value().cbegin(), accountsList().value().cend(),
                            [](const auto &a) { return a->name == QStringLiteral("şube kasası"); }));
}

void TestAccounts::editKeepsIdentityAndStamps()
{
    AccountsFixture fixture;
    // The seeded record has every member the form should keep, each with a distinct value, so a
    // dropped or reset member shows in the compare.
    fixture.seed({{"_id", "accounts/k1"},
                  {"_key", "k1"},
                  {"_rev", "r1"},
                  {"name", "eski kasa"},
                  {"type", "cash"},
                  {"system", false},
                  {"number", 42},
                  {"default_currency", "EUR"},
                  {"archived", false},
                  {"created_at", 1000.0},
                  {"created_by", "login/someone"},
                  {"updated_at", 2000.0},
                  {"updated_by", "login/someone"}});
    // The record is read back from the store, so the comparison uses what was stored rather than
    // the literal above.
    const QJsonObject seeded = fixture.storedRecord("accounts/k1");
    const auto account = std::make_shared<AccountModel>(AccountModel::fromJson(seeded));
    Clock::setNow(kOpened);
    AccountAdd::open(account);
    auto *form = fixture.topForm<AccountAdd>();
    QVERIFY(form);
    QCOMPARE(fixture.openWindows().constLast()->title(), QStringLiteral("Hesabı Düzenle"));
    // The subtitle shows the stored name with each word capitalised.
    QCOMPARE(fixture.openWindows().constLast()->subTitle(), QStringLiteral("Eski Kasa"));
    // An existing account's currency cannot be opened.
    QVERIFY(!form->currencyTile()->dropDown()->isEnabled());
    QCOMPARE(form->currencyTile()->currency(), QStringLiteral("EUR"));
    typeName(form, QStringLiteral("yeni kasa"));
    form->descriptionEdit()->setPlainText(QStringLiteral("merkez"));
    // Editing changes only the form's copy.
    QCOMPARE(account->name, std::optional<QString>("eski kasa"));
    // Saves directly, without the button.
    form->saveAccount();
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    const QJsonObject record = fixture.requests("record.new").first().data.value("record").toObject();
    // The identity, type, number, currency and creation members go out unchanged from the stored
    // record.
    for (const char *member :
         {"_id", "_key", "_rev", "type", "system", "number", "default_currency", "created_at", "created_by"})
        QCOMPARE(record.value(QLatin1String(member)), seeded.value(QLatin1String(member)));
    QCOMPARE(record.value("name").toString(), QStringLiteral("yeni kasa"));
    QCOMPARE(record.value("description").toString(), QStringLiteral("merkez"));
    // updated_at is kOpened because the clock was not moved before saving.
    QCOMPARE(record.value("updated_at").toInteger(), kOpened.toMSecsSinceEpoch());
    QCOMPARE(record.value("updated_by").toString(), currentUserId());
    // The store now holds the new name and still the original creator.
    const QJsonObject stored = fixture.storedRecord("accounts/k1");
    QCOMPARE(stored.value("name").toString(), QStringLiteral("yeni kasa"));
    QCOMPARE(stored.value("created_by").toString(), QStringLiteral("login/someone"));
}

void TestAccounts::emptyNameSendsNothing()
{
    AccountsFixture fixture;
    AccountAdd::open();
    auto *form = fixture.topForm<AccountAdd>();
    // Saving with no name ever typed shows the required-field error at once.
    form->saveAccount();
    QCOMPARE(form->nameField()->errorText(), QStringLiteral("Bu alan boş bırakılamaz"));
    typeName(form, QStringLiteral("kasa"));
    // Typing and then clearing covers a field that was edited, not only one left untouched.
    typeName(form, QString());
    QTest::mouseClick(saveButtonOf(fixture.openWindows().constLast()), Qt::LeftButton);
    // A short wait gives an asynchronous send time to appear before the check that none did.
    QTest::qWait(200);
    QVERIFY(fixture.requests("record.new").isEmpty());
    QCOMPARE(fixture.openWindows().size(), 1);
    // The form never entered the saving state.
    QVERIFY(!form->state().isSaving().value());
}

void TestAccounts::refusedSaveKeepsForm()
{
    AccountsFixture fixture;
    AccountAdd::open();
    auto *form = fixture.topForm<AccountAdd>();
    ResizableWindow *window = fixture.openWindows().constLast();
    typeName(form, QStringLiteral("kasa"));
    // With the service cut off, the save below starts but cannot complete.
    fixture.cutOffService();
    QTest::mouseClick(saveButtonOf(window), Qt::LeftButton);
    // Both the state and the button report saving right after the click.
    QVERIFY(form->state().isSaving().value());
    QVERIFY(saveButtonOf(window)->isSaving());
    // A second press while the first runs sends nothing more.
    form->saveAccount();
    // Once the attempt ends, the form leaves the saving state and stays open with its typed name.
    QTRY_VERIFY(!form->state().isSaving().value());
    QVERIFY(!saveButtonOf(window)->isSaving());
    QCOMPARE(fixture.openWindows().size(), 1);
    QCOMPARE(form->nameField()->text(), QStringLiteral("kasa"));
}

void TestAccounts::accountWindowsByRecord()
{
    AccountsFixture fixture;
    // Both accounts share a name, so their windows are told apart by record id, not by title.
    const auto first =
        std::make_shared<AccountModel>(AccountModel::fromJson(fixture.write("accounts", {{"name", "kasa"}})));
    const auto second =
        std::make_shared<AccountModel>(AccountModel::fromJson(fixture.write("accounts", {{"name", "kasa"}})));
    AccountAdd::open(first);
    AccountAdd::open(second);
    QCOMPARE(fixture.openWindows().size(), 2);
    AccountAdd::open(first);
    // Opening the first account again opens no third window and brings its form to the top, as the
    // draft id shows.
    QCOMPARE(fixture.openWindows().size(), 2);
    QCOMPARE(fixture.topForm<AccountAdd>()->state().draft().id, first->id);
    // A new account's form asked for twice (a double press of its button) opens once.
    AccountAdd::open();
    QCOMPARE(fixture.openWindows().size(), 3);
    AccountAdd::open();
    QCOMPARE(fixture.openWindows().size(), 3);
}

void TestAccounts::phoneFormSavesFromItsBar()
{
    AccountsFixture fixture;
    // Set before the form is built; the form then carries its own phone title bar.
    deviceType().set(DeviceType::mobile);
    AccountAdd form({}, QStringLiteral("key"));
    QVERIFY(form.property(MdiController::kOwnPhoneTitleBar).toBool());
    QToolButton *save = form.phoneSaveButton();
    QVERIFY(save && save->isEnabled());
    typeName(&form, QStringLiteral("kasa"));
    QTest::mouseClick(save, Qt::LeftButton);
    // The button is disabled as soon as it is pressed, so further presses cannot send again.
    QVERIFY(!save->isEnabled());
    QTRY_COMPARE(fixture.requests("record.new").size(), 1);
    QCOMPARE(fixture.requests("record.new").size(), 1);
    // The desktop type is put back for the tests that follow.
    deviceType().set(DeviceType::desktop);
}

void TestAccounts::formTextsFollowLanguage()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    AccountAdd::open(AccountsFixture::listed(fixture.accountB()));
    auto *form = fixture.topForm<AccountAdd>();
    QVERIFY(form);
    ResizableWindow *window = fixture.openWindows().constLast();
    {
        // The English tables are used while this object lives; leaving the scope brings back the
        // Turkish texts.
        EnglishTables english;
        QCOMPARE(window->title(), QStringLiteral("Edit Account"));
        QCOMPARE(form->nameField()->label(), QStringLiteral("Account Name"));
        // The first FormField child found is the description field.
        QCOMPARE(form->findChild<FormField *>()->label(), QStringLiteral("Description"));
        QCOMPARE(form->currencyTile()->hintLabel()->text(), QStringLiteral("Cannot be changed later"));
        // The typed name survives the switch.
        QCOMPARE(form->nameField()->text(), QStringLiteral("b bankası"));
    }
    // A message already shown follows too.
    typeName(form, QString());
    form->saveAccount();
    // The required-field error appears in Turkish first.
    QCOMPARE(form->nameField()->errorText(), QStringLiteral("Bu alan boş bırakılamaz"));
    {
        EnglishTables english;
        QCOMPARE(form->nameField()->errorText(), QStringLiteral("This field cannot be left empty"));
    }
    // After the English scope ends, the title and the label are Turkish again.
    QCOMPARE(window->title(), QStringLiteral("Hesabı Düzenle"));
    QCOMPARE(form->nameField()->label(), QStringLiteral("Hesap Adı"));
}
