/*
 * Drives the ledger entry form end to end inside a test fixture: opening it with given ends, flags
 * and currency, swapping and picking its ends, reading typed amounts and dates, and saving it as a
 * "record.new" request whose record fields and link ids are checked. Most tests build a fresh
 * LedgerFixture into m_fixture, open the form through openAdd so it has settled, drive it with
 * QTest input or direct calls such as save(), then wait with QTRY_ macros for requests, the ledger
 * or the window list to change. Checks that nothing was sent wait a fixed 100 ms first, since
 * there is no event to wait for. The anonymous-namespace helpers read a combo box's items, find a
 * record by id in a record list, and press the last window's save button.
 */
#include "form_helpers.h"
#include "test_ledger.h"

#include "heard_changes.h"
#include "test_client.h"

#include "accounts/account_quick_actions.h"
#include "accounts/expense_selection_widget.h"
#include "accounts/ledger_form_rules.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/record_id_index.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/source_select_dialog.h"
#include "shell/controls/source_select_widget.h"
#include "shell/controls/submiting_form_content.h"
#include "shell/mdi/resizable_window.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLayout>
#include <QListView>
#include <QScopeGuard>
#include <QToolButton>

namespace {

using OptionalText = std::optional<QString>;
using Type = SourceListType;

// Collects the item texts in row order, so a test compares the whole drop-down, order included, in
// one QCOMPARE.
QStringList currencyItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// Linear search over the list's current records by recordId; returns nullptr when no record has
// the id, which lets QTRY_VERIFY poll until a pushed record arrives.
template<typename Record> std::shared_ptr<Record> listed(const RecordList<Record> &list, const QString &id)
{
    for (const auto &record : list.value())
        if (recordId(*record) == id)
            return record;
    return nullptr;
}

// Presses the save button found among the children of the fixture's last window, taking the same
// click path a user takes rather than calling save() directly.
void clickSave(LedgerFixture &fixture)
{
    auto *button = fixture.lastWindow()->findChild<CustomSaveButton *>();
    // QVERIFY returns from this helper only, so the calling test keeps running after a failure
    // here.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each row gives the form's ends, swap flag, list types and options, then what the opened form
// must show: which pickers are enabled, whether the expense strip exists, the drop-down's items
// and choice, and whether the currency is locked.
void TestLedger::formOpensAsAsked_data()
{
    QTest::addColumn<OptionalText>("source");
    QTest::addColumn<OptionalText>("target");
    QTest::addColumn<bool>("swappable");
    QTest::addColumn<Type>("sourceType");
    QTest::addColumn<Type>("targetType");
    QTest::addColumn<bool>("sourceEnabled");
    QTest::addColumn<bool>("targetEnabled");
    QTest::addColumn<bool>("isExpense");
    QTest::addColumn<OptionalText>("selectedCurrency");
    QTest::addColumn<QStringList>("currencies"); // as the drop-down offers them
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("locked");

    // The full currency list in drop-down order; rows whose ends fix the currency expect a
    // one-item list instead.
    const QStringList all{"TRY", "USD", "EUR", "PLN", "AZN"};
    const OptionalText none;
    // No currency is asked for here, so the row expects TRY chosen from all five and the currency
    // left unlocked.
    QTest::newRow("transfer") << OptionalText("accounts/main") << none << true << Type::accounts
                              << Type::accounts << true << true << false << none << all << "TRY" << false;
    QTest::newRow("income, both fixed")
        << OptionalText("accounts/other_revenues") << OptionalText("accounts/A1") << false << Type::accounts
        << Type::accounts << false << false << false << none << all << "TRY" << false;
    QTest::newRow("chosen currency") << OptionalText("accounts/main") << none << true << Type::accounts
                                     << Type::employees << true << true << false << OptionalText("USD") << all
                                     << "USD" << false;
    QTest::newRow("expense") << OptionalText("accounts/main") << OptionalText("accounts/other_expenses")
                             << false << Type::accounts << Type::accounts << true << false << true << none
                             << all << "TRY" << false;
    // For a link target the row expects the asked-for USD to give way to EUR, the drop-down's only
    // item, with the currency locked.
    QTest::newRow("to a link of a euro project")
        << OptionalText("accounts/main") << OptionalText("project_contractors/L1") << false << Type::accounts
        << Type::projectcontractors << true << false << false << OptionalText("USD") << QStringList{"EUR"}
        << "EUR" << true;
    // A project list with no project chosen still overrides the asked-for USD: TRY alone, locked.
    QTest::newRow("project list without a project")
        << none << OptionalText("accounts/A1") << true << Type::projects << Type::accounts << true << true
        << false << OptionalText("USD") << QStringList{"TRY"} << "TRY" << true;
    // A project with no currency of its own also yields locked TRY; here the source picker is
    // disabled and the form is an expense.
    QTest::newRow("project without currency")
        << OptionalText("projects/P2") << OptionalText("accounts/main") << false << Type::projects
        << Type::accounts << false << true << true << none << QStringList{"TRY"} << "TRY" << true;
}

// Opens the form per row and checks title, size, pickers, swap button, expense strip and currency,
// then that asking again raises the open window while a changed expense flag opens a second one.
void TestLedger::formOpensAsAsked()
{
    QFETCH(OptionalText, source);
    QFETCH(OptionalText, target);
    QFETCH(bool, swappable);
    QFETCH(Type, sourceType);
    QFETCH(Type, targetType);
    QFETCH(bool, sourceEnabled);
    QFETCH(bool, targetEnabled);
    QFETCH(bool, isExpense);
    QFETCH(OptionalText, selectedCurrency);
    QFETCH(QStringList, currencies);
    QFETCH(QString, currency);
    QFETCH(bool, locked);

    // A fresh fixture per row keeps windows from an earlier row out of the window counts checked
    // at the end.
    m_fixture = std::make_unique<LedgerFixture>();
    // A layer of 1600 × 900 has room for the whole expense form, title bar and save row included, so
    // the window keeps the size it is asked for (a lower layer shrinks it, as the form-fit test shows).
    m_fixture->layer()->resize(1600, 900);
    LedgerFormView *form = openAdd(*m_fixture, source, target, swappable, sourceType, targetType,
                                   {isExpense, selectedCurrency, sourceEnabled, targetEnabled});
    QVERIFY(form);
    ResizableWindow *window = m_fixture->lastWindow();
    // The title is the lower-case text openAdd passes, shown with initial capitals.
    QCOMPARE(window->title(), QStringLiteral("Ödeme Yap"));
    // Expense forms are 700 high against 650 otherwise; this holds only because the layer was made
    // large enough above.
    QCOMPARE(window->windowSize(), QSizeF(500, isExpense ? 700 : 650));
    QVERIFY(window->refKey().startsWith(QStringLiteral("LedgerAdd")));
    QCOMPARE(form->sourcePicker()->isPickerEnabled(), sourceEnabled);
    QCOMPARE(form->targetPicker()->isPickerEnabled(), targetEnabled);
    QCOMPARE(form->swapButton() != nullptr, swappable);
    QCOMPARE(form->expenseStrip() != nullptr, isExpense);
    // QTRY_ because the currency may be settled after the form has started; the items are compared
    // once the chosen text matches.
    QTRY_COMPARE(form->currencyBox()->currentText(), currency);
    QCOMPARE(currencyItems(form->currencyBox()), currencies);
    QCOMPARE(form->state().currencyLocked(), locked);
    // The entry being built carries the same currency the drop-down shows; value_or turns an unset
    // currency into an empty string, which no row expects.
    QCOMPARE(form->state().entry().currency.value_or(QString()), currency);
    // The pickers show the given ends and leave out the other one.
    QCOMPARE(form->sourcePicker()->state().selectedModel.has_value(), source.has_value());
    QCOMPARE(form->targetPicker()->state().selectedModel.has_value(), target.has_value());

    // The same form asked for again while it is open is raised, not opened twice; other sides or
    // flags open a window of their own.
    openAdd(*m_fixture, source, target, swappable, sourceType, targetType,
            {isExpense, selectedCurrency, sourceEnabled, targetEnabled});
    // Same arguments as before, so the window count must stay at one.
    QCOMPARE(mdiController().windows().size(), 1);
    openAdd(*m_fixture, source, target, swappable, sourceType, targetType,
            {!isExpense, selectedCurrency, sourceEnabled, targetEnabled});
    // Only the expense flag differs, and that alone gives a second window, so the flag is part of
    // what tells two forms apart.
    QCOMPARE(mdiController().windows().size(), 2);
}

// Rows give the ends before and after one press of swap; a null QJsonValue stands for an end not
// given, while an empty string is a given but empty end that moves like any other value.
void TestLedger::swapMovesTheSides_data()
{
    QTest::addColumn<QJsonValue>("source");
    QTest::addColumn<QJsonValue>("target");
    QTest::addColumn<QJsonValue>("swappedSource");
    QTest::addColumn<QJsonValue>("swappedTarget");
    const QJsonValue absent;
    QTest::newRow("only a source") << QJsonValue("accounts/main") << absent << absent
                                   << QJsonValue("accounts/main");
    QTest::newRow("only a target") << absent << QJsonValue("employees/E1") << QJsonValue("employees/E1")
                                   << absent;
    QTest::newRow("empty target") << QJsonValue("accounts/main") << QJsonValue("") << QJsonValue("")
                                  << QJsonValue("accounts/main");
    QTest::newRow("both") << QJsonValue("accounts/main") << QJsonValue("accounts/A1")
                          << QJsonValue("accounts/A1") << QJsonValue("accounts/main");
    QTest::newRow("neither") << absent << absent << absent << absent;
}

void TestLedger::swapMovesTheSides()
{
    QFETCH(QJsonValue, source);
    QFETCH(QJsonValue, target);
    QFETCH(QJsonValue, swappedSource);
    QFETCH(QJsonValue, swappedTarget);
    // Maps a null JSON value to no end and anything else to its text, so "empty target" passes an
    // empty string rather than nothing.
    const auto given = [](const QJsonValue &v) {
        return v.isNull() ? OptionalText() : OptionalText(v.toString());
    };

    m_fixture = std::make_unique<LedgerFixture>();
    // Source list accounts, target list employees, and only the source picker enabled, so the
    // checks after the swap can tell whether these settings moved with the values.
    LedgerFormView *form = openAdd(*m_fixture, given(source), given(target), true, Type::accounts,
                                   Type::employees, {false, std::nullopt, true, false});
    // One click exchanges from and to in the entry, also when one or both are absent.
    QTest::mouseClick(form->swapButton(), Qt::LeftButton);
    QCOMPARE(form->state().entry().from, swappedSource);
    QCOMPARE(form->state().entry().to, swappedTarget);
    // The pickers' settings stay with their places.
    QCOMPARE(form->state().sourceType(), Type::accounts);
    QCOMPARE(form->state().targetType(), Type::employees);
    QVERIFY(form->sourcePicker()->isPickerEnabled());
    QVERIFY(!form->targetPicker()->isPickerEnabled());
}

// Opens the target picker by keyboard, narrows it by search, picks the bank account, swaps the
// ends, saves and inspects the record that was sent.
void TestLedger::pickThroughThePickerThenSwap()
{
    m_fixture = std::make_unique<LedgerFixture>();
    LedgerFormView *form =
        openAdd(*m_fixture, QStringLiteral("accounts/main"), QString(), true, Type::accounts, Type::accounts);
    SourceSelectWidget *picker = form->targetPicker();
    picker->setFocus();
    // Space on the focused picker opens its selection dialog; QTRY_VERIFY waits for it to appear.
    QTest::keyClick(picker, Qt::Key_Space);
    QTRY_VERIFY(picker->dialog());
    QListView *list = picker->dialog()->list();
    // The source is left out of the target's list.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        QVERIFY(!list->model()->index(row, 0).data().toString().contains(QStringLiteral("Ana Kasa")));
    // The search text must leave exactly one row, which is then clicked at the centre of its cell.
    QTest::keyClicks(picker->dialog()->searchField(), QStringLiteral("banka"));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    QTRY_COMPARE(form->state().entry().to, QJsonValue("accounts/A1"));
    // The picker was made anew and shows the pick.
    QTRY_VERIFY(form->targetPicker() != picker || picker->state().selectedModel.has_value());

    QTest::mouseClick(form->swapButton(), Qt::LeftButton);
    QCOMPARE(form->state().entry().from, QJsonValue("accounts/A1"));
    QCOMPARE(form->state().entry().to, QJsonValue("accounts/main"));

    // The dot-decimal amount is sent as 250.5, checked below.
    typeEntry(form, QStringLiteral("virman"), QStringLiteral("250.5"));
    clickSave(*m_fixture);
    QTRY_COMPARE(m_fixture->requests("record.new").size(), 1);
    const QJsonObject sent = m_fixture->requests("record.new").first().data;
    const QJsonObject record = sent.value("record").toObject();
    QCOMPARE(record.value("_from").toString(), QStringLiteral("accounts/A1"));
    QCOMPARE(record.value("_to").toString(), QStringLiteral("accounts/main"));
    QCOMPARE(record.value("value").toDouble(), 250.5);
    // A transfer between two accounts is tagged only "payment" and carries no link ids and no _id,
    // being a new record.
    QCOMPARE(texts(record.value("tags")), QStringList{"payment"});
    for (const char *member : {"project_link_id", "contractor_link_id", "project_contractor_link_id", "_id"})
        QVERIFY2(!record.contains(QLatin1String(member)), member);
    // A successful save closes the form's window.
    QTRY_VERIFY(mdiController().windows().isEmpty());
    // A fixed 100 ms wait, then no named query may have been issued after the save.
    QTest::qWait(100);
    QVERIFY(m_fixture->requests("query.named").isEmpty());
}

// The account picker lists the accounts in the Turkish alphabet, in one order in the session that
// opened them (each pushed account joined the program's list at its end) and after the program is
// opened again (the list as the service loads it).
void TestLedger::pickerOrderSurvivesRestart()
{
    m_fixture = std::make_unique<LedgerFixture>();
    const QLocale language;
    // The default locale is made Turkish for the sort and put back by the scope guard on any exit,
    // a failed QVERIFY included.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const auto restore = qScopeGuard([&language] { QLocale::setDefault(language); });
    // A second client creates the accounts, so they reach this program only by push.
    TestClient other(m_fixture->service().url(), m_fixture->service().token());
    const QStringList opened{"Ziraat Tl", "İş Bankası Usd", "Şantiye Kasası", "Işık Kasa", "Çek Hesabı"};
    for (const QString &name : opened)
        QVERIFY(other
                    .run("record.new", {{"collection", "accounts"},
                                        {"record", QJsonObject{{"name", name}, {"default_currency", "TRY"}}}})
                    .errorCode()
                    .isEmpty());
    // Builds a fresh accounts picker each call and reads its base list titles, so the order is
    // what a new picker makes of the program's list at that moment.
    const auto pickerTitles = [] {
        SourceSelectWidget picker({.type = Type::accounts});
        picker.show();
        QStringList titles;
        for (const SourceEntry &entry : picker.state().baseList)
            titles.append(entry.title);
        return titles;
    };
    // Polls until the last created account has arrived by push.
    QTRY_VERIFY(pickerTitles().contains(opened.last()));
    const QStringList inSession = pickerTitles();

    // After the restart the list is loaded whole from the service, and a new picker must show it
    // in the same order as before.
    m_fixture->restartProgram();
    QCOMPARE(pickerTitles(), inSession);
    const QStringList expected{"Çek Hesabı", "Genel Gelirler Hesabı", "Genel Giderler Hesabı",
                               "Işık Kasa",  "İş Bankası Usd",        "Şantiye Kasası",
                               "Ziraat Tl"};
    // The fixture's other accounts are dropped, so only the relative order of these seven is
    // compared.
    QStringList shown = inSession;
    shown.removeIf([&expected](const QString &title) { return !expected.contains(title); });
    QCOMPARE(shown, expected);
}

// Each row gives the account's currency and whether its income form (else its expense form) is
// opened.
void TestLedger::generalAccountShowsNoCurrency_data()
{
    QTest::addColumn<QString>("currency"); // the account's
    QTest::addColumn<bool>("income");      // else an expense
    QTest::newRow("income on a dollar account") << "USD" << true;
    QTest::newRow("expense on a euro account") << "EUR" << false;
    QTest::newRow("income on a lira account") << "TRY" << true;
}

// The income and expense forms of an account, opened as the account page's buttons open them: the
// account's picker names its currency, the general account's none (it takes every currency), and
// the general account in the picker's list has none either.
void TestLedger::generalAccountShowsNoCurrency()
{
    QFETCH(QString, currency);
    QFETCH(bool, income);
    m_fixture = std::make_unique<LedgerFixture>();
    TestClient other(m_fixture->service().url(), m_fixture->service().token());
    // The account is created through a second client and its _id read from the reply; an empty id
    // means the create failed.
    const QString id =
        other
            .run("record.new",
                 {{"collection", "accounts"},
                  {"record", QJsonObject{{"name", "döviz hesabı"}, {"default_currency", currency}}}})
            .object()
            .value("_id")
            .toString();
    QVERIFY(!id.isEmpty());
    // Waits until the push has added the new account to the program's list before its quick
    // actions are asked for.
    QTRY_VERIFY(listed(accountsList(), id));
    // The test takes the action at index 1 for income and at index 2 for expense, and opens it
    // with the account's currency.
    AccountQuickAction::forAccount(id).at(income ? 1 : 2).open(currency);
    LedgerFormView *form = m_fixture->lastForm();
    QVERIFY(LedgerFixture::settle(form));
    QCOMPARE(form->state().entry().currency.value_or(QString()), currency);
    // What each picker shows of its record: its name, then the currency it keeps, if any.
    const auto shown = [](SourceSelectWidget *picker) {
        // Builds the list entry for the picker's selected record; the dereference relies on the
        // picker having a selection.
        const SourceEntry entry = SourceEntry::of(*picker->state().selectedModel);
        return QStringList{entry.title, entry.subtitle};
    };
    // For income the general revenues account is the source and the new account the target; for an
    // expense the new account pays the general expenses account.
    SourceSelectWidget *general = income ? form->sourcePicker() : form->targetPicker();
    SourceSelectWidget *account = income ? form->targetPicker() : form->sourcePicker();
    QCOMPARE(shown(general), (QStringList{income ? QStringLiteral("Genel Gelirler Hesabı")
                                                 : QStringLiteral("Genel Giderler Hesabı"),
                                          QString()}));
    // The account is expected under the title "Döviz Hesabı", although it was created with a
    // lower-case name, with its currency as subtitle.
    QCOMPARE(shown(account), (QStringList{"Döviz Hesabı", currency}));

    // A standalone accounts picker, to check that the list entries of both general accounts carry
    // no currency subtitle either.
    SourceSelectWidget picker({.type = Type::accounts});
    picker.show();
    for (const SourceEntry &entry : picker.state().baseList) {
        const QString entryId = sourceId(entry.record);
        if (entryId == u"accounts/other_revenues" || entryId == u"accounts/other_expenses")
            QVERIFY2(entry.subtitle.isEmpty(), qPrintable(entryId + ": " + entry.subtitle));
    }
}

// Rows give two ends with their list types and the currency LedgerFormRules::itemCurrency must
// return for them.
void TestLedger::itemCurrency_data()
{
    QTest::addColumn<QJsonValue>("from");
    QTest::addColumn<QJsonValue>("to");
    QTest::addColumn<Type>("sourceType");
    QTest::addColumn<Type>("targetType");
    QTest::addColumn<QString>("currency");
    const QJsonValue absent;
    // L1 belongs to P1, whose currency is EUR, so an account paying the link takes EUR.
    QTest::newRow("main to a link of P1")
        << QJsonValue("accounts/main") << QJsonValue("project_contractors/L1") << Type::accounts
        << Type::projectcontractors << "EUR";
    // No project on either end: the rule falls back to TRY.
    QTest::newRow("project list, no project, to an account")
        << absent << QJsonValue("accounts/A1") << Type::projects << Type::accounts << "TRY";
    QTest::newRow("project without currency") << QJsonValue("projects/P2") << QJsonValue("accounts/main")
                                              << Type::projects << Type::accounts << "TRY";
    // A project id missing from the list gives TRY, as a project without currency does.
    QTest::newRow("unknown project") << QJsonValue("projects/zz") << QJsonValue("accounts/main")
                                     << Type::projects << Type::accounts << "TRY";
    // The expected values make a project source decide: P1 gives EUR even to a link of P2, and P2
    // gives TRY even to a link of P1.
    QTest::newRow("P1 to a link of P2") << QJsonValue("projects/P1") << QJsonValue("project_contractors/L2")
                                        << Type::projects << Type::projectcontractors << "EUR";
    QTest::newRow("P2 to a link of P1") << QJsonValue("projects/P2") << QJsonValue("project_contractors/L1")
                                        << Type::projects << Type::projectcontractors << "TRY";
    // An empty-string source with a project target takes the target project's EUR.
    QTest::newRow("empty source, project target")
        << QJsonValue("") << QJsonValue("projects/P1") << Type::projects << Type::projects << "EUR";
    QTest::newRow("unknown link") << QJsonValue("accounts/main") << QJsonValue("project_contractors/zz")
                                  << Type::accounts << Type::projectcontractors << "TRY";
    // Neither end given: TRY.
    QTest::newRow("neither end") << absent << absent << Type::projects << Type::projects << "TRY";
}

void TestLedger::itemCurrency()
{
    QFETCH(QJsonValue, from);
    QFETCH(QJsonValue, to);
    QFETCH(Type, sourceType);
    QFETCH(Type, targetType);
    QFETCH(QString, currency);
    // Replaces the program's project and link lists before the call, so the rule reads only P1 in
    // EUR, P2 with no currency, and their two links to C1.
    projectList().replaceAll(
        {std::make_shared<ProjectModel>(
             ProjectModel::fromJson({{"_id", "projects/P1"}, {"default_currency", "EUR"}})),
         std::make_shared<ProjectModel>(ProjectModel::fromJson({{"_id", "projects/P2"}}))});
    projectContractorsList().replaceAll(
        {std::make_shared<ProjectContractorsModel>(
             ProjectContractorsModel::fromJson({{"_id", "project_contractors/L1"},
                                                {"project_id", "projects/P1"},
                                                {"contractor_id", "contractors/C1"}})),
         std::make_shared<ProjectContractorsModel>(
             ProjectContractorsModel::fromJson({{"_id", "project_contractors/L2"},
                                                {"project_id", "projects/P2"},
                                                {"contractor_id", "contractors/C1"}}))});
    QCOMPARE(LedgerFormRules::itemCurrency(from, to, sourceType, targetType), currency);
}

// Saves a payment from the main account to link L1 and checks the link ids, currency and date
// sent, then the balances pushed back.
void TestLedger::saveToLinkStoresLinksAndUpdatesBalances()
{
    m_fixture = std::make_unique<LedgerFixture>();
    LedgerFormView *form =
        openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("project_contractors/L1"), false,
                Type::accounts, Type::projectcontractors, {false, std::nullopt, false, false});
    typeEntry(form, QStringLiteral("hakediş"), QStringLiteral("100"));
    clickSave(*m_fixture);
    // Right after the click the form is in the saving state and shows its submitting state, before
    // any reply arrives.
    QVERIFY(form->state().isSaving().value());
    QVERIFY(form->submitting()->isSubmitting());

    QTRY_COMPARE(m_fixture->requests("record.new").size(), 1);
    const QJsonObject sent = m_fixture->requests("record.new").first().data;
    // The record goes to the "ledger" collection carrying the three link ids derived from L1 and
    // its project's currency EUR.
    QCOMPARE(sent.value("collection").toString(), QStringLiteral("ledger"));
    const QJsonObject record = sent.value("record").toObject();
    QCOMPARE(record.value("project_link_id").toString(), QStringLiteral("projects/P1"));
    QCOMPARE(record.value("contractor_link_id").toString(), QStringLiteral("contractors/C1"));
    QCOMPARE(record.value("project_contractor_link_id").toString(), QStringLiteral("project_contractors/L1"));
    QCOMPARE(record.value("currency").toString(), QStringLiteral("EUR"));
    // The date is also sent at the top level of the request, as a one-element array holding the
    // record's date.
    QCOMPARE(sent.value("date").toArray(), QJsonArray{record.value("date")});
    QVERIFY(record.value("created_at").toDouble() > 0);

    QTRY_VERIFY(mdiController().windows().isEmpty());

    // The service recomputes them in the write: the link and its contractor come back by push with
    // their new amounts (the project's balance counts only its own payments out), and the program
    // asks for no recomputation of its own.
    QTRY_COMPARE(
        listed(projectContractorsList(), "project_contractors/L1")->totalPaid->getValueForCurrency("EUR"),
        100.0);
    // The same push takes the contractor's balance to -100 in EUR while the link's paid total goes
    // to 100.
    QTRY_COMPARE(listed(contractorList(), "contractors/C1")->balance->getValueForCurrency("EUR"), -100.0);
    QVERIFY(m_fixture->notifier().errors.isEmpty());
    // The first request the form made is the create itself.
    QCOMPARE(m_fixture->formActions().first(), QStringLiteral("record.new"));
    QVERIFY(m_fixture->requests("query.named").isEmpty());
}

// Rows give the two ends with their list types and exactly the link members the saved record must
// carry.
void TestLedger::savedLinkIds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<Type>("sourceType");
    QTest::addColumn<Type>("targetType");
    QTest::addColumn<QJsonObject>("links");
    // A project source alone yields only project_link_id.
    QTest::newRow("from a project") << "projects/P1"
                                    << "accounts/main" << Type::projects << Type::accounts
                                    << QJsonObject{{"project_link_id", "projects/P1"}};
    // Between an account and an employee no link id is sent.
    QTest::newRow("to an employee") << "accounts/main"
                                    << "employees/E1" << Type::accounts << Type::employees << QJsonObject();
    // With a project source and a link target, project_link_id is L1's project P1, not the source
    // P2, and the contractor and link ids also come from L1.
    QTest::newRow("link's project wins")
        << "projects/P2"
        << "project_contractors/L1" << Type::projects << Type::projectcontractors
        << QJsonObject{{"project_link_id", "projects/P1"},
                       {"contractor_link_id", "contractors/C1"},
                       {"project_contractor_link_id", "project_contractors/L1"}};
}

void TestLedger::savedLinkIds()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(Type, sourceType);
    QFETCH(Type, targetType);
    QFETCH(QJsonObject, links);

    m_fixture = std::make_unique<LedgerFixture>();
    LedgerFormView *form = openAdd(*m_fixture, source, target, false, sourceType, targetType);
    typeEntry(form, QStringLiteral("ödeme"), QStringLiteral("40"));
    // Calls save() directly instead of pressing the button.
    form->save();
    QTRY_COMPARE(m_fixture->requests("record.new").size(), 1);
    QTRY_VERIFY(mdiController().windows().isEmpty());
    const QJsonObject record = m_fixture->requests("record.new").first().data.value("record").toObject();
    QJsonObject sentLinks;
    // Copies only the link members present in the record, so a member sent but not expected shows
    // up as a difference.
    for (const char *member : {"project_link_id", "contractor_link_id", "project_contractor_link_id"})
        if (record.contains(QLatin1String(member)))
            sentLinks.insert(QLatin1String(member), record.value(QLatin1String(member)));
    QCOMPARE(sentLinks, links);
    // The balances the entry moves are the service's work in the write.
    QTest::qWait(100);
    QVERIFY(m_fixture->requests("query.named").isEmpty());
}

// Rows give the amount text, how it is entered, the note the field must show and the value sent,
// or an empty value when the save must be refused.
void TestLedger::amountTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKeys");    // typed key by key, else pasted whole
    QTest::addColumn<QString>("note");   // what the field says it understood; empty: nothing
    QTest::addColumn<QString>("stored"); // the value sent; empty: the save is refused

    // One message for any amount text that cannot be read; several rows expect it.
    const QString refused = QStringLiteral("Tutar okunamadı: ondalık ayırıcıdan sonra en çok iki, binlik "
                                           "ayırıcıdan sonra tam üç rakam yazın (1.250,50 ya da 1,250.50).");
    // The note shows the value read in lira, with comma thousands and dot decimals, whichever
    // marks were typed.
    QTest::newRow("Turkish decimals") << "1250,50" << false << "₺1,250.50"
                                      << "1250.5";
    QTest::newRow("Turkish thousands") << "1.250,50" << true << "₺1,250.50"
                                       << "1250.5";
    QTest::newRow("English thousands") << "1,250.50" << true << "₺1,250.50"
                                       << "1250.5";
    // One dot followed by exactly three digits reads as thousands: "1.250" is 1250, not 1.25.
    QTest::newRow("thousands only") << "1.250" << false << "₺1,250.00"
                                    << "1250";
    QTest::newRow("zero") << "0" << false << "₺0.00"
                          << "0";
    // Four digits after the dot cannot be thousands, so the text reads as a decimal with too many
    // places and is refused with its own message.
    QTest::newRow("four decimals") << "12.3456" << false << "Tutar en çok iki ondalık basamak alır."
                                   << "";
    // The same mark used both as thousands and as decimal separator is refused as unreadable.
    QTest::newRow("one mark for both") << "1.250.50" << true << refused << "";
    // An entry is never below zero: the field says so rather than that it cannot read the text.
    QTest::newRow("minus") << "-3" << false << "Tutar sıfırdan küçük olamaz."
                           << "";
    QTest::newRow("minus, thousands") << "-1.250,50" << true << "Tutar sıfırdan küçük olamaz."
                                      << "";
    // Letters among the digits are refused with the same unreadable message.
    QTest::newRow("letters") << "7a5" << true << refused << "";
}

void TestLedger::amountTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, byKeys);
    QFETCH(QString, note);
    QFETCH(QString, stored);

    m_fixture = std::make_unique<LedgerFixture>();
    LedgerFormView *form = openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("accounts/A1"),
                                   true, Type::accounts, Type::accounts);
    // Sets a description and clears the amount, so the row's text alone is then typed key by key
    // or inserted whole.
    typeEntry(form, QStringLiteral("tutar"), QString());
    if (byKeys)
        QTest::keyClicks(form->amountField()->edit(), typed);
    else
        form->amountField()->edit()->insert(typed);
    // The text stays as typed: no figure is changed behind the user's back.
    QCOMPARE(form->amountField()->edit()->text(), typed);
    // Every row has a note, and it must be visible within the form.
    QCOMPARE(form->amountNote()->text(), note);
    QVERIFY(form->amountNote()->isVisibleTo(form));
    form->save();
    // A refused row: the field's error repeats the note, and after a 100 ms wait no create request
    // exists.
    if (stored.isEmpty()) {
        QCOMPARE(form->amountField()->errorText(), note);
        QTest::qWait(100);
        QVERIFY(m_fixture->requests("record.new").isEmpty());
        return;
    }
    QTRY_COMPARE(m_fixture->requests("record.new").size(), 1);
    const QJsonObject record = m_fixture->requests("record.new").first().data.value("record").toObject();
    // The default of -1 makes a missing value fail, even against the expected 0 of the "zero" row.
    QCOMPARE(record.value("value").toDouble(-1), stored.toDouble());
    // The accepted entry also reaches the service's ledger.
    QTRY_COMPARE(m_fixture->ledger().size(), 1);
}

// Saves an expense without tapping a category, then another with a tapped category, and checks the
// tags of each.
void TestLedger::expenseWithoutCategory()
{
    m_fixture = std::make_unique<LedgerFixture>();
    LedgerFormView *form =
        openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("accounts/other_expenses"), false,
                Type::accounts, Type::accounts, {true, std::nullopt, true, false});
    // Waits until the form has loaded its categories, here the single "yemek".
    QTRY_COMPARE(form->state().categories(), QStringList{"yemek"});
    typeEntry(form, QStringLiteral("öğle yemeği"), QStringLiteral("320"));
    form->save();
    QTRY_COMPARE(m_fixture->ledger().size(), 1);
    // With no category tapped, the saved expense is tagged "expense" plus the one listed category.
    QCOMPARE(texts(m_fixture->ledger().first().toObject().value("tags")), (QStringList{"expense", "yemek"}));
    QTRY_VERIFY(mdiController().windows().isEmpty());

    // A chosen category replaces it.
    form = openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("accounts/other_expenses"),
                   false, Type::accounts, Type::accounts, {true, std::nullopt, true, false});
    QTRY_COMPARE(form->state().categories(), QStringList{"yemek"});
    // Tapping a category on the strip makes it the second tag in place of the listed one.
    form->expenseStrip()->tap(QStringLiteral("yakit"));
    typeEntry(form, QStringLiteral("benzin"), QStringLiteral("900"));
    form->save();
    QTRY_COMPARE(m_fixture->ledger().size(), 2);
    // The second request is read from the end of the request list.
    QCOMPARE(texts(m_fixture->requests("record.new").last().data.value("record").toObject().value("tags")),
             (QStringList{"expense", "yakit"}));
}

// Checks that an untouched date keeps the opening time and that a day picked in the calendar is
// stored at midnight.
void TestLedger::dateKeptOrPicked()
{
    m_fixture = std::make_unique<LedgerFixture>();
    const QDateTime opening(QDate(2025, 3, 5), QTime(14, 37, 12));
    // A fixed clock makes the default date and the stored timestamp known in advance.
    Clock::setNow(opening);
    LedgerFormView *form = openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("accounts/A1"),
                                   true, Type::accounts, Type::accounts);
    // The field shows the day as day.month.year.
    QCOMPARE(form->dateField()->text(), QStringLiteral("05.03.2025"));
    // The picker opens on the entry's day, within 2020 to 2100; closed without a day it changes nothing.
    QTest::mouseClick(form->dateField()->pickerButton(), Qt::LeftButton);
    QTRY_VERIFY(form->datePicker());
    QCOMPARE(form->datePicker()->calendar()->selectedDate(), QDate(2025, 3, 5));
    QCOMPARE(form->datePicker()->calendar()->minimumDate(), QDate(2020, 1, 1));
    QCOMPARE(form->datePicker()->calendar()->maximumDate(), QDate(2100, 1, 1));
    // Rejecting the picker leaves the shown date unchanged.
    form->datePicker()->reject();
    QTRY_VERIFY(!form->datePicker());
    typeEntry(form, QStringLiteral("saatli"), QStringLiteral("1"));
    form->save();
    QTRY_COMPARE(m_fixture->ledger().size(), 1);
    // The untouched date is saved with the clock's time of day to the millisecond, not just its
    // day.
    QCOMPARE(qint64(m_fixture->ledger().first().toObject().value("date").toDouble()),
             opening.toMSecsSinceEpoch());
    QTRY_VERIFY(mdiController().windows().isEmpty());

    form = openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("accounts/A1"), true,
                   Type::accounts, Type::accounts);
    form->dateField()->setFocus();
    // Space on the focused field also opens the picker.
    QTest::keyClick(form->dateField(), Qt::Key_Space);
    QTRY_VERIFY(form->datePicker());
    form->datePicker()->calendar()->setSelectedDate(QDate(2024, 12, 31));
    // pick() puts the calendar's selected day into the field.
    form->datePicker()->pick();
    QCOMPARE(form->dateField()->text(), QStringLiteral("31.12.2024"));
    typeEntry(form, QStringLiteral("günlü"), QStringLiteral("1"));
    form->save();
    QTRY_COMPARE(m_fixture->ledger().size(), 2);
    // The picked day is stored at local midnight; it is read here from the request's top-level
    // date array.
    QCOMPARE(qint64(m_fixture->requests("record.new").last().data.value("date").toArray().first().toDouble()),
             QDateTime(QDate(2024, 12, 31), QTime(0, 0)).toMSecsSinceEpoch());
}

// The date is typed as in the other forms' date fields; a text that is no date stays as typed with a
// message, and the entry is not saved with a date other than the one shown.
void TestLedger::typedDateStored()
{
    // The clock is fixed so the calendar's starting day, 5 March 2025, is known.
    m_fixture = std::make_unique<LedgerFixture>();
    Clock::setNow(QDateTime(QDate(2025, 3, 5), QTime(14, 37, 12)));
    LedgerFormView *form = openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("accounts/A1"),
                                   true, Type::accounts, Type::accounts);
    typeEntry(form, QStringLiteral("yanlış tarih"), QStringLiteral("12"));
    DateField *date = form->dateField();
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();
    // A text that is no date, then Tab to leave the field.
    QTest::keyClicks(date, QStringLiteral("15.x"));
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(date->text(), QStringLiteral("15.x"));
    QCOMPARE(date->errorText(), QStringLiteral("Geçerli bir tarih girin, örneğin 01.01.2100"));
    // Saving with the broken date sends nothing, checked after a 100 ms wait.
    form->save();
    QTest::qWait(100);
    QVERIFY(m_fixture->requests("record.new").isEmpty());
    // Keys in the calendar move its day; it has no editor of its own to show a broken date in.
    QTest::mouseClick(date->pickerButton(), Qt::LeftButton);
    QTRY_VERIFY(form->datePicker());
    QCalendarWidget *calendar = form->datePicker()->calendar();
    QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 5));
    // Keys sent to the calendar's item view must show no label and leave the selected day where it
    // was.
    QTest::keyClicks(calendar->findChild<QAbstractItemView *>(), QStringLiteral("15-x9"));
    for (const QLabel *label : calendar->findChildren<QLabel *>())
        QVERIFY2(!label->isVisible(), qPrintable(label->text()));
    QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 5));
    form->datePicker()->reject();
    QTRY_VERIFY(!form->datePicker());
    // The dialog took activation, so the form's window is made active again before the date field
    // can take focus.
    form->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->window()));

    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();
    // A full date typed the same way is accepted, clears the error and is stored at midnight.
    QTest::keyClicks(date, QStringLiteral("24.12.2024"));
    QTest::keyClick(date, Qt::Key_Tab);
    QVERIFY(date->errorText().isEmpty());
    QCOMPARE(date->text(), QStringLiteral("24.12.2024"));
    form->save();
    QTRY_COMPARE(m_fixture->ledger().size(), 1);
    QCOMPARE(qint64(m_fixture->ledger().first().toObject().value("date").toDouble()),
             QDateTime(QDate(2024, 12, 24), QTime(0, 0)).toMSecsSinceEpoch());
    QTRY_VERIFY(mdiController().windows().isEmpty());
}

// Saves first with nothing typed, then with a description and amount but an empty target, and
// checks nothing is sent.
void TestLedger::nothingSentWithoutBothEnds()
{
    m_fixture = std::make_unique<LedgerFixture>();
    LedgerFormView *form =
        openAdd(*m_fixture, QStringLiteral("accounts/main"), QString(), true, Type::accounts, Type::accounts);
    // The first save marks the empty description as required.
    form->save();
    QCOMPARE(form->descriptionField()->errorText(), QStringLiteral("Bu Alan Gereklidir"));
    typeEntry(form, QStringLiteral("boş hedef"), QStringLiteral("5"));
    // The second save clears that error yet sends nothing, because the target is empty: the form
    // does not enter saving, reports no error and stays open.
    form->save();
    QVERIFY(form->descriptionField()->errorText().isEmpty());
    QTest::qWait(100);
    QVERIFY(m_fixture->formActions().isEmpty());
    QVERIFY(!form->state().isSaving().value());
    QCOMPARE(mdiController().windows().size(), 1);
    QVERIFY(m_fixture->notifier().errors.isEmpty());
}

// Removes the link from the client's list while the form is open and checks that saving then sends
// nothing.
void TestLedger::missingLinkSendsNothing()
{
    m_fixture = std::make_unique<LedgerFixture>();
    HeardChanges<ProjectModel> projects(projectChanges());
    LedgerFormView *form =
        openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("project_contractors/L1"), false,
                Type::accounts, Type::projectcontractors, {false, std::nullopt, false, false});
    typeEntry(form, QStringLiteral("kaybolan bağlantı"), QStringLiteral("5"));
    // The link leaves the client's list while the form is open.
    QList<std::shared_ptr<ProjectContractorsModel>> links = projectContractorsList().value();
    // The form keeps the id of L1, which after the replace no record in the list carries.
    links.removeIf(
        [](const auto &link) { return recordId(*link) == QLatin1String("project_contractors/L1"); });
    projectContractorsList().replaceAll(links);

    // The save is expected to log this debug line; ignoreMessage keeps it out of the test output.
    QTest::ignoreMessage(QtDebugMsg, "Hata: bağlantı bulunamadı: project_contractors/L1");
    form->save();
    // The save stops before the saving state: no request, no error notice, and the window stays
    // open.
    QVERIFY(!form->state().isSaving().value());
    QTest::qWait(100);
    QVERIFY(m_fixture->formActions().isEmpty());
    QVERIFY(m_fixture->notifier().errors.isEmpty());
    QCOMPARE(mdiController().windows().size(), 1);
}

// Saves with the service stopped, then saves the same form again after a restart.
void TestLedger::failedSaveStaysOpenAndRetries()
{
    m_fixture = std::make_unique<LedgerFixture>();
    LedgerFormView *form = openAdd(*m_fixture, QStringLiteral("accounts/main"), QStringLiteral("accounts/A1"),
                                   true, Type::accounts, Type::accounts);
    typeEntry(form, QStringLiteral("kesinti"), QStringLiteral("75.25"));
    // With the service stopped the save fails: the form leaves the saving state, an error is
    // reported, the window stays and the typed amount is kept.
    m_fixture->stopService();
    form->save();
    QTRY_VERIFY(!form->state().isSaving().value());
    QVERIFY(!m_fixture->notifier().errors.isEmpty());
    QCOMPARE(mdiController().windows().size(), 1);
    QCOMPARE(form->amountField()->edit()->text(), QStringLiteral("75.25"));

    // After the restart the same form saves without retyping, and the amount stored is the one
    // typed before.
    m_fixture->restartService();
    form->save();
    QTRY_VERIFY(mdiController().windows().isEmpty());
    QCOMPARE(m_fixture->ledger().size(), 1);
    QCOMPARE(m_fixture->ledger().first().toObject().value("value").toDouble(), 75.25);
}

// Builds the form directly for a phone and checks its own title bar, the save button's tie to the
// saving flag, and its margins.
void TestLedger::phoneFormBringsItsTitleBar()
{
    // The device type is set to mobile before the form is built.
    deviceType().set(DeviceType::mobile);
    // Constructed directly, without LedgerAdd::open or a fixture, with a fresh key from
    // MdiController::newKey.
    LedgerAdd form(
        {QStringLiteral("accounts/main"), std::nullopt, Type::accounts, Type::accounts, std::nullopt}, {},
        QStringLiteral("Transfer"), MdiController::newKey());
    // The form marks itself as bringing its own phone title bar.
    QVERIFY(form.property(MdiController::kOwnPhoneTitleBar).toBool());
    QToolButton *save = form.phoneSaveButton();
    QVERIFY(save);
    QVERIFY(save->isEnabled());
    // Setting the saving flag disables the phone save button and shows the submitting state;
    // clearing it enables the button again.
    form.state().isSaving().set(true);
    QVERIFY(!save->isEnabled());
    QVERIFY(form.submitting()->isSubmitting());
    form.state().isSaving().set(false);
    QVERIFY(save->isEnabled());
    // The phone page has no window frame: the content keeps 16 from every edge.
    const QMargins margins = form.descriptionField()->parentWidget()->layout()->contentsMargins();
    QCOMPARE(margins, QMargins(16, 16, 16, 16));
}
