/*
 * Tests the employee account page against a signed-in fixture: its statement fetch, its menu and
 * buttons for each role, its page switching, its desktop and phone layouts, its texts after a
 * language switch, and how the offline toast behaves while the push channel reconnects. One
 * EmployeeAccountFixture serves every test. init gives each test a manager on a desktop, a fixed
 * clock and an empty request recorder. cleanup releases held proxy replies, resets clock, roles
 * and language, and closes the modal and the inner windows, so each test starts with no window
 * open. The helpers turn the callback-based statement fetch into a blocking call and read the top
 * inner window and the menu titles.
 */
#include "account_tests.h"

#include "account_fixture.h"
#include "delaying_proxy.h"
#include "english_tables.h"
#include "report_fixtures.h"
#include "sub_user.h"
#include "wait_helpers.h"

#include "accounts/ledger_add.h"
#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "employees/desktop_employees_account.h"
#include "employees/desktop_employees_account_state.h"
#include "employees/employee_account_summary.h"
#include "employees/employee_finance_card.h"
#include "employees/employee_profile_widget.h"
#include "employees/employee_statement_fetch.h"
#include "records/employee_model.h"
#include "reports/employee_statement_download_dialog.h"
#include "reports/pdf_preview_view.h"
#include "server/month_loader.h"
#include "server/notifier.h"
#include "server/push_channel.h"
#include "server/request_report.h"
#include "server/server.h"
#include "shell/controls/base_summary_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/forms/form_text_field.h"
#include "shell/home/home.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/navigator/elided_label.h"
#include "shell/navigator/navigator_menu.h"
#include "tallet/tallet_add.h"
#include "tallet/tallet_list.h"
#include "tallet/tallet_list_state.h"
#include "test_program.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {

// Collects what one fetchFilteredData call reported: done is set only by the result callback,
// records is the result (tested for truth, so it is empty when the fetch failed), and loading
// holds each on/off flag of the query's loading callback, in order.
struct Fetched
{
    bool done = false;
    StatementRecords records;
    QList<bool> loading;
};

// Runs fetchFilteredData and spins the event loop for up to 10 seconds until its result callback
// fires, then returns a copy of the collected state; on a timeout done stays false and the
// caller's checks fail.
Fetched fetch(const QString &employeeId, const QDateTime &start, const QDateTime &end,
              const QString &currency)
{
    // Both lambdas copy this shared pointer, so the state they write lives as long as they do and
    // never points into fetch's finished stack frame.
    auto fetched = std::make_shared<Fetched>();
    // The receiver handed to the fetch lives only until fetch returns.
    QObject context;
    // With one request the loading callback reports on and then off, which the tests check as
    // {true, false}.
    StatementQuery query{start, end, currency, [fetched](bool on) { fetched->loading.append(on); }};
    fetchFilteredData(&context, employeeId, query, [fetched](StatementRecords records) {
        fetched->records = std::move(records);
        fetched->done = true;
    });
    // qWaitFor processes events while it polls. A timeout only logs a warning; the test itself
    // then fails on done or records.
    if (!QTest::qWaitFor([fetched] { return fetched->done; }, 10000))
        qWarning("the fetch did not end");
    return *fetched;
}

// Turns each record's value into its shortest number text, so the result does not depend on
// whether the JSON held an integer or a double. For example 1000.0 gives "1000" and 750.5 gives
// "750.5".
QStringList values(const QList<LedgerModel> &records)
{
    QStringList texts;
    for (const LedgerModel &record : records)
        texts.append(QString::number(record.value.toDouble()));
    return texts;
}

// The page of the last inner window, cast to T. It is null when no window is open or when the top
// page is of another type.
template<typename T> T *topForm()
{
    const QList<ResizableWindow *> &open = mdiController().windows();
    return open.isEmpty() ? nullptr : qobject_cast<T *>(open.constLast()->page());
}

// Gives the accessible names of the navigator entries, in menu order. The list is empty when the
// page built no menu, as on a phone.
QStringList menuTitles(const DesktopEmployeesAccount &page)
{
    QStringList titles;
    for (const NavigatorMenu *entry : page.menuEntries())
        titles.append(entry->accessibleName());
    return titles;
}

} // namespace

TestEmployeeAccount::TestEmployeeAccount() = default;
TestEmployeeAccount::~TestEmployeeAccount() = default;

// Built once for the whole run; the per-test state is reset in init and cleanup instead.
void TestEmployeeAccount::initTestCase()
{
    m_fixture = std::make_unique<EmployeeAccountFixture>();
}

// The fixed instant of 20 March 2025, 10:00 is what the tallet form's March month start and the
// statement ranges rest on. Clearing the recorder makes request counts cover only the current
// test.
void TestEmployeeAccount::init()
{
    setUserRoles({QStringLiteral("manager")});
    deviceType().set(DeviceType::desktop);
    Clock::setNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
    m_fixture->signIn().recorder().clear();
}

// The order matters: a modal dialog is closed before the inner windows, and QTRY_VERIFY waits
// until the controller really reports no window, because closing can finish later in the event
// loop.
void TestEmployeeAccount::cleanup()
{
    // A test that stopped while replies were held leaves none held for the next.
    m_fixture->signIn().proxy().stopHolding("collection.filter");
    // Releases any replies the proxy still holds, so a reply meant for this test cannot reach the
    // next one.
    m_fixture->signIn().proxy().releaseAll();
    Clock::reset();
    setUserRoles({QStringLiteral("manager")});
    deviceType().set(DeviceType::desktop);
    // An empty table brings back the default Turkish texts that the other tests compare against.
    lang().replaceAll({});
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    // A copy, because closeWindow changes the controller's list while the loop runs.
    const QList<ResizableWindow *> windows = mdiController().windows();
    for (ResizableWindow *window : windows)
        mdiController().closeWindow(window->key());
    QTRY_VERIFY(mdiController().windows().isEmpty());
}

void TestEmployeeAccount::cleanupTestCase()
{
    m_fixture.reset();
}

// Live records of the currency in [start, end), newest first.
void TestEmployeeAccount::statementRecords()
{
    const QString halil = m_fixture->halil;
    // An archived 9 TRY claim on 4 March lies inside the range. It is absent from the expected
    // values, which shows that archived records are left out.
    m_fixture->book(
        {{"_from", halil}, {"_to", "accounts/claims"}, {"value", 9}, {"currency", "TRY"}, {"archived", true}},
        EmployeeAccountFixture::at(3, 4));
    const QDateTime start = QDate(2025, 3, 1).startOfDay();
    // The payment of 15 March lies at the end, which is outside.
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(qint64(EmployeeAccountFixture::at(3, 15)));
    // The expected values are three TRY amounts, newest first, one on/off loading pair, and
    // exactly one filter request sent.
    Fetched fetched = fetch(halil, start, end, QStringLiteral("TRY"));
    QVERIFY(fetched.records);
    QCOMPARE(values(*fetched.records), (QStringList{"1000", "750", "1800"}));
    QCOMPARE(fetched.loading, (QList<bool>{true, false}));
    QCOMPARE(m_fixture->requests("collection.filter").size(), 1);

    // The end moves one millisecond later, so a record stamped exactly at the 15 March instant now
    // falls inside the half-open range. Only one USD record comes back.
    fetched = fetch(halil, start, end.addMSecs(1), QStringLiteral("USD"));
    QVERIFY(fetched.records);
    QCOMPARE(values(*fetched.records), QStringList{"200"});
}

void TestEmployeeAccount::statementRecordsFailure()
{
    // With the service cut off the fetch must still finish: done is true, records is empty, and
    // loading still goes on and then off.
    m_fixture->cutOffService();
    const Fetched fetched = fetch(m_fixture->halil, QDate(2025, 3, 1).startOfDay(),
                                  QDate(2025, 4, 1).startOfDay(), QStringLiteral("TRY"));
    // Reconnects before any check, so a failing QVERIFY does not leave the service cut off for the
    // tests that follow.
    m_fixture->reconnect();
    QVERIFY(fetched.done);
    QVERIFY(!fetched.records);
    QCOMPARE(fetched.loading, (QList<bool>{true, false}));
}

// The service stops while another error is shown: the requests that cannot reach it say
// "Çevrimdışı" once; when the push channel is open again that toast goes by itself and the other
// error stays.
void TestEmployeeAccount::offlineToastGoesWhenTheChannelIsBack()
{
    const QuickReconnection quick;
    ToastLayer *layer = ToastLayer::forHost(m_fixture->signIn().root());
    // Closes every toast by emitting the signal a card's close button would emit.
    const auto closeAll = [layer] {
        for (ToastCard *card : layer->toasts())
            Q_EMIT card->closeRequested();
    };
    // The guard runs closeAll on every exit, failed checks included, so no toast carries over into
    // another test.
    const auto restore = qScopeGuard(closeAll);
    // Starts from no toasts, so the title lists compared below are exact.
    closeAll();
    const auto titles = [layer] {
        QStringList shown;
        for (const ToastCard *card : layer->toasts())
            shown.append(card->title());
        return shown;
    };
    // This is the unrelated error that must outlive the offline toast.
    notifier().error(QStringLiteral("Kayıt bulunamadı"), QStringLiteral("Hata"), QStringLiteral("not_found"));

    // The callback runs while the service is down, so the channel first has to show that it is
    // reconnecting.
    m_fixture->signIn().service().restart([&] {
        QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
        QObject context;
        int failed = 0;
        // Two filter requests fail, yet the titles checked below hold the offline toast only once.
        for (int i = 0; i < 2; ++i)
            server().filterData.run(
                &context, [&failed] { ++failed; }, [](const QJsonArray &) {},
                {{"collection", "ledger"}, {"query", "(r.archived != true)"}, {"vars", QJsonObject()}});
        QTRY_COMPARE_WITH_TIMEOUT(failed, 2, 10000);
        QCOMPARE(titles(), (QStringList{"Hata", "Çevrimdışı"}));
    });
    // Once restart returns the channel connects again within 10 seconds, and the offline toast
    // then goes without being closed.
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    QTRY_COMPARE(titles(), QStringList{"Hata"});

    // Said again while the channel is open, it goes as soon as the service answers the channel's
    // question.
    RequestReport::showUnreachable();
    // The toast is shown at once, even though the channel is open.
    QCOMPARE(titles(), (QStringList{"Hata", "Çevrimdışı"}));
    QTRY_COMPARE(titles(), QStringList{"Hata"});

    // The loads the reconnection ran again end here, not among the requests the next test counts:
    // a second without a new request.
    const RequestRecorder &recorder = m_fixture->signIn().recorder();
    // Waits in one-second steps until a whole second passes with no new request, at most 30 times.
    // before starts at -1, so the first pass always waits. For example, sizes of 5, 7 and 7 give
    // three waits and then a stop.
    for (int i = 0, before = -1; i < 30 && before != int(recorder.requests().size()); ++i) {
        before = int(recorder.requests().size());
        QTest::qWait(1000);
    }
}

// Each row gives the roles, the menu titles expected and whether the tallet button is enabled. No
// roles behaves like a manager; the employee_access roles hide the files entry, and only the
// writer role enables tallet.
void TestEmployeeAccount::menuByRoles_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<bool>("tallet");

    const QStringList all{"Özet", "Hesap Hareketleri", "Dosyalar"};
    const QStringList two{"Özet", "Hesap Hareketleri"};
    QTest::newRow("manager") << QStringList{"manager"} << all << true;
    QTest::newRow("no roles") << QStringList{} << all << true;
    QTest::newRow("writer") << QStringList{"employee_access", "employee_access_write_tallet"} << two << true;
    QTest::newRow("reader") << QStringList{"employee_access"} << two << false;
}

void TestEmployeeAccount::menuByRoles()
{
    QFETCH(QStringList, roles);
    QFETCH(QStringList, menu);
    QFETCH(bool, tallet);

    setUserRoles(roles);
    // The page is built from the employee record as the list gives it, with the roles set just
    // above.
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->halil));
    QCOMPARE(menuTitles(page), menu);
    // Every page starts on the summary entry, whatever the roles.
    QVERIFY(page.menuEntry("summary")->isSelected());
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Özet"));
    QCOMPARE(page.talletButton()->text(), QStringLiteral("Tallet Ekle"));
    QCOMPARE(page.talletButton()->isEnabled(), tallet);
    QVERIFY(page.paymentButton()->isEnabled());
    QVERIFY(page.statementButton()->isEnabled());
    // Clicking opens a TalletAdd form whose month loader starts at 1 March 2025, the month of the
    // clock set in init.
    if (tallet) {
        page.talletButton()->click();
        auto *form = topForm<TalletAdd>();
        QVERIFY(form);
        QCOMPARE(form->addState().loader().monthStart(), QDate(2025, 3, 1).startOfDay());
    }
}

void TestEmployeeAccount::paymentAction()
{
    // Ali's default currency is USD.
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->ali));
    QCOMPARE(page.paymentButton()->text(), QStringLiteral("Ödeme Ekle"));
    page.paymentButton()->click();
    // The payment form is the page of the new top inner window.
    auto *form = topForm<LedgerAdd>();
    QVERIFY(form);
    QCOMPARE(mdiController().windows().constLast()->title(), QStringLiteral("Ödeme Ekle"));
    const LedgerFormState &state = form->state();
    // A payment goes from accounts/main to the employee. Only the source can be changed; the
    // target is fixed, the sides cannot be swapped, and it is not an expense.
    QCOMPARE(state.entry().from.toString(), QStringLiteral("accounts/main"));
    QCOMPARE(state.entry().to.toString(), m_fixture->ali);
    QVERIFY(!state.flags().swappable);
    QVERIFY(state.flags().sourceEnabled);
    QVERIFY(!state.flags().targetEnabled);
    QVERIFY(!state.flags().isExpense);
    QCOMPARE(state.sourceType(), SourceListType::accounts);
    QCOMPARE(state.targetType(), SourceListType::employees);
    // The currency comes from the employee's default, not from a global one.
    QCOMPARE(state.currency(), QStringLiteral("USD"));
}

// A sub-user with the employees page's key only pays from the page: the service stores it.
void TestEmployeeAccount::subUserPaysFromThePage()
{
    SignInFixture &signIn = m_fixture->signIn();
    // The session changes to a sub-user whose only key is the personnel menu one. That is enough
    // to enable payment but not tallet.
    actAsSubUser(signIn.service(), signIn.company().domain, {"menu_access_personnel"});
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->isik));
    QVERIFY(!page.talletButton()->isEnabled());
    page.paymentButton()->click();
    auto *form = topForm<LedgerAdd>();
    QVERIFY(form);
    form->descriptionField()->edit()->insert(QStringLiteral("avans"));
    // The amount is typed key by key, because keyClicks can send ASCII digits.
    QTest::keyClicks(form->amountField()->edit(), "250");
    form->save();
    // The form closes only once the service has stored the payment.
    QTRY_VERIFY(mdiController().windows().isEmpty());
    // Exactly one record.new request reached the service.
    QCOMPARE(m_fixture->requests("record.new").size(), 1);
    // Puts back the manager's session token and user id from the fixture's company, so the tests
    // after this one run as the manager again.
    setSessionToken(QString::fromLatin1(signIn.company().token));
    setCurrentUserId(signIn.company().userId);
}

// The statement dialog works on this employee's records: its PDF lists them.
void TestEmployeeAccount::statementAction()
{
    // Empties the download folder, so the PDF found later can only come from this test.
    const QDir downloads(m_fixture->downloads());
    for (const QString &name : downloads.entryList(QDir::Files))
        QFile::remove(downloads.filePath(name));
    // The page hangs under the signed-in home, so the dialog it opens can be found under the
    // fixture's root.
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->halil),
                                 m_fixture->signIn().home());
    page.show();
    page.statementButton()->click();
    // A QPointer, so the dialog deleting itself shows up as null in the wait below.
    QPointer<EmployeeStatementDownloadDialog> dialog =
        m_fixture->signIn().root()->findChild<EmployeeStatementDownloadDialog *>();
    QVERIFY(dialog);
    // The currency box starts on the employee's default currency, TRY.
    QCOMPARE(dialog->currencyBox()->currentData().toString(), QStringLiteral("TRY"));
    dialog->pdfButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
    // The last filter request is the dialog's own, and its employeid variable must be this
    // employee's id.
    const RecordedRequest request = m_fixture->requests("collection.filter").constLast();
    QCOMPARE(request.data.value("vars").toObject().value("employeid").toString(), m_fixture->halil);

    PdfPreviewView *view = m_fixture->signIn().root()->findChild<PdfPreviewView *>();
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->content(), PdfPreviewView::Content::Pages, 10000);
    view->download();
    QTRY_VERIFY_WITH_TIMEOUT(!downloads.entryList({"*.pdf"}, QDir::Files).isEmpty(), 10000);
    const QString path = downloads.filePath(downloads.entryList({"*.pdf"}, QDir::Files).constFirst());
    // Runs pdftotext with -layout and writes the text to stdout. The checks look for texts of this
    // employee's records; on failure the whole text is printed.
    const QString text = ReportFixtures::runTool("pdftotext", {"-layout", path, "-"});
    QVERIFY2(text.contains(QStringLiteral("mart vardiyası")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("avans")));
    view->window()->close();
}

void TestEmployeeAccount::pagesAndPhone()
{
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->halil));
    // The summary is the default content, and the desktop layout has a profile panel.
    QVERIFY(qobject_cast<EmployeeAccountSummary *>(page.pageContent()));
    QVERIFY(page.profile());

    // Setting the selected page id changes the title, the selected menu entry and the content
    // widget together.
    page.state().selectedPage().set("attendance");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Hesap Hareketleri"));
    QVERIFY(page.menuEntry("attendance")->isSelected());
    QVERIFY(qobject_cast<TalletList *>(page.pageContent()));

    page.state().selectedPage().set("files");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Dosyalar"));
    auto *explorer = qobject_cast<FileExplorer *>(page.pageContent());
    QVERIFY(explorer);
    // The file explorer is rooted at "/" followed by the employee id.
    QCOMPARE(explorer->state().directory(), QStringLiteral("/") + m_fixture->halil);

    // An unknown page id gives a generic title and a plain label, not an empty page.
    page.state().selectedPage().set("nothing");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Başlık"));
    QCOMPARE(qobject_cast<QLabel *>(page.pageContent())->text(), QStringLiteral("Seçim Yapılmadı"));

    // On a mobile device the page builds no profile panel, no tallet button and no menu, and it
    // shows only the summary.
    deviceType().set(DeviceType::mobile);
    DesktopEmployeesAccount phone(EmployeeAccountFixture::listed(m_fixture->halil));
    QVERIFY(!phone.profile());
    QVERIFY(!phone.talletButton());
    QVERIFY(phone.menuEntries().isEmpty());
    QVERIFY(qobject_cast<EmployeeAccountSummary *>(phone.pageContent()));
    QCOMPARE(phone.titleLabel()->text(), QStringLiteral("Özet"));
}

// A switch of language while the page is open: the page, the summary and the movement list, whose
// selection row counts in the new language.
void TestEmployeeAccount::textsFollowLanguage()
{
    DesktopEmployeesAccount page(EmployeeAccountFixture::listed(m_fixture->halil));
    auto *summary = qobject_cast<EmployeeAccountSummary *>(page.pageContent());
    QVERIFY(summary);
    const auto cardTitles = [summary] {
        QStringList titles;
        for (const BaseSummaryCard *card : summary->findChildren<BaseSummaryCard *>())
            titles.append(card->title());
        return titles;
    };
    // Before the switch the calendar card has its Turkish title.
    QVERIFY(cardTitles().contains(QStringLiteral("Ödeme Takvimi")));

    // While these English tables are in place, the already open page, the summary cards and the
    // menu labels show English texts without being rebuilt.
    EnglishTables english;
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Summary"));
    QCOMPARE(menuTitles(page).mid(0, 2), (QStringList{"Summary", "Account Activity"}));
    QCOMPARE(page.menuEntry("attendance")->findChild<ElidedLabel *>()->text(),
             QStringLiteral("Account Activity"));
    QCOMPARE(page.talletButton()->text(), QStringLiteral("Add Timesheet"));
    QCOMPARE(page.paymentButton()->text(), QStringLiteral("Add Payment"));
    QCOMPARE(page.statementButton()->text(), QStringLiteral("Get Account Statement"));
    QCOMPARE(summary->financeCard()->title(), QStringLiteral("Financial Summary"));
    QVERIFY(cardTitles().contains(QStringLiteral("Work Calendar")));
    QVERIFY(cardTitles().contains(QStringLiteral("Payment Calendar")));

    page.state().selectedPage().set("attendance");
    auto *movements = qobject_cast<TalletList *>(page.pageContent());
    QVERIFY(movements);
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Account Activity"));
    // Selection mode starts with one record id, so the selection row counts one record.
    movements->state().startSelectionMode(QStringLiteral("ledger/1"));
    QCOMPARE(movements->selectionText()->text(), QStringLiteral("1 record selected"));
    QCOMPARE(movements->deleteButton()->toolTip(), QStringLiteral("Delete selected"));
    // Switching back to Turkish also updates the open list's count text and its tooltips.
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    QCOMPARE(movements->selectionText()->text(), QStringLiteral("1 kayıt seçildi"));
    QCOMPARE(movements->closeButton()->toolTip(), QStringLiteral("Seçimi kapat"));
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Hesap Hareketleri"));
}

CORVANA_TEST_PROGRAM(test_employee_account)(int argc, char **argv)
{
    // QTest needs a QApplication here because the tests create widgets.
    QApplication app(argc, argv);
    TestEmployeeAccount test;
    return QTest::qExec(&test, argc, argv);
}
