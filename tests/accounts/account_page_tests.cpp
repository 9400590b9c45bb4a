/*
 * Drives DesktopAccountsAccount, an account's page, against the AccountsFixture service. The tests
 * cover its quick-action buttons and the ledger forms they preset, its first load and profile,
 * updates arriving by push, and page selection on desktop and phone. They also cover a sub-user's
 * bookings, language switches, a service restart and switching pages without reloading. Each test
 * builds its own fixture with accounts A and B and reads results from the page state, its widgets
 * and the requests the fixture records.
 */
#include "test_accounts.h"

#include "accounts_fixture.h"
#include "sub_user.h"

#include "accounts/account_month_state.h"
#include "accounts/account_profile_widget.h"
#include "accounts/account_transactions_widget.h"
#include "accounts/balance_display_widget.h"
#include "accounts/currency_filter_box.h"
#include "accounts/currency_ledger_model.h"
#include "accounts/desktop_accounts_account.h"
#include "accounts/desktop_accounts_account_state.h"
#include "accounts/ledger_add.h"
#include "accounts/summary/account_summary_cards.h"
#include "accounts/summary/account_summary_widget.h"
#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "records/account_model.h"
#include "records/ledger_model.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "server/record_id_index.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/profile_item.h"
#include "shell/navigator/navigator_menu.h"
#include "test_metatypes.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "wait_helpers.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using Type = SourceListType;

// Gives record ids in list order, so one QStringList compare checks both the members and the order
// of a ledger list.
QStringList ids(const RecordList<LedgerModel> &list)
{
    QStringList result;
    for (const auto &record : list.value())
        result.append(recordId(*record));
    return result;
}

// The chips' texts, a red chip's with a leading "red ".
QStringList chipTexts(const BalanceDisplayWidget *balance)
{
    QStringList texts;
    // For example, a chip that is not positive with the text "-$1,200.00" yields "red -$1,200.00".
    for (const QLabel *chip : balance->chips())
        texts.append((BalanceDisplayWidget::isPositiveChip(chip) ? QString() : QStringLiteral("red ")) +
                     chip->text());
    return texts;
}

} // namespace

// There is one row per quick-action button, by its index 0 to 6. "from" and "to" are the sides the
// form should preset: "this" stands for B's id and an empty string for a side left unset. The
// flags give which sides the user may change, whether the two may be swapped and whether the form
// books an expense.
void TestAccounts::quickActionsOpenLedgerForm_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("from"); // "this" for the page's account
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("swappable");
    QTest::addColumn<Type>("sourceType");
    QTest::addColumn<Type>("targetType");
    QTest::addColumn<bool>("sourceEnabled");
    QTest::addColumn<bool>("targetEnabled");
    QTest::addColumn<bool>("isExpense");

    QTest::newRow("transfer") << 0 << "Hesaplar Arası Transfer"
                              << "this"
                              << "" << true << Type::accounts << Type::accounts << true << true << false;
    QTest::newRow("income") << 1 << "Gelir Ekle"
                            << "accounts/other_revenues"
                            << "this" << false << Type::accounts << Type::accounts << false << false << false;
    QTest::newRow("expense") << 2 << "Gider Ekle"
                             << "this"
                             << "accounts/other_expenses" << false << Type::accounts << Type::accounts
                             << false << false << false;
    QTest::newRow("employee payment")
        << 3 << "Personele Ödeme Yap"
        << "this"
        << "" << false << Type::accounts << Type::employees << false << true << false;
    QTest::newRow("project payment") << 4 << "Projeden Ödeme Al"
                                     << ""
                                     << "this" << false << Type::projects << Type::accounts << true << false
                                     << false;
    QTest::newRow("contractor payment")
        << 5 << "Yükleniciye Ödeme Yap"
        << "this"
        << "" << false << Type::accounts << Type::projectcontractors << false << true << false;
    QTest::newRow("project expense") << 6 << "Projeye Masraf Ekle"
                                     << "this"
                                     << "" << false << Type::accounts << Type::projects << false << true
                                     << true;
}

void TestAccounts::quickActionsOpenLedgerForm()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, swappable);
    QFETCH(Type, sourceType);
    QFETCH(Type, targetType);
    QFETCH(bool, sourceEnabled);
    QFETCH(bool, targetEnabled);
    QFETCH(bool, isExpense);

    AccountsFixture fixture;
    fixture.addAccountsAB();
    const QString b = fixture.accountB();
    DesktopAccountsAccount page(AccountsFixture::listed(b), nullptr, fixture.host());
    // There are seven buttons on desktop, one for each data row.
    QCOMPARE(page.quickActionButtons().size(), 7);
    QPushButton *button = page.quickActionButtons().at(index);
    QCOMPARE(button->text(), title);
    // The click opens a LedgerAdd window titled like the button.
    button->click();
    auto *form = fixture.topForm<LedgerAdd>();
    QVERIFY(form);
    QCOMPARE(fixture.openWindows().constLast()->title(), title);
    // An unset side becomes a null QJsonValue, whose toString() is empty, the same as an entry
    // side with no value.
    const auto side = [&b](const QString &text) {
        return text == QLatin1String("this") ? QJsonValue(b)
               : text.isEmpty()              ? QJsonValue()
                                             : QJsonValue(text);
    };
    const LedgerFormState &state = form->state();
    QCOMPARE(state.entry().from.toString(), side(from).toString());
    QCOMPARE(state.entry().to.toString(), side(to).toString());
    QCOMPARE(state.flags().swappable, swappable);
    QCOMPARE(state.sourceType(), sourceType);
    QCOMPARE(state.targetType(), targetType);
    QCOMPARE(state.flags().sourceEnabled, sourceEnabled);
    QCOMPARE(state.flags().targetEnabled, targetEnabled);
    QCOMPARE(state.flags().isExpense, isExpense);
    // B's own currency; a project side forces the project's, which none is chosen yet.
    if (!state.currencyLocked())
        QCOMPARE(state.currency(), QStringLiteral("USD"));
}

void TestAccounts::firstLoadNewestFirst()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    const QString b = fixture.accountB();
    // Dates are set relative to now. "old" lies 40 days back and "other" moves money between two
    // other accounts, and the result shows neither reaches B's list. The two entries two days back
    // share a date, and created_at 20 against 10 puts d2late first.
    const double day = 24 * 3600 * 1000.0;
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    const auto entry = [&](const QString &key, const QString &from, const QString &to, double date,
                           double created) {
        fixture.seed({{"_id", "ledger/" + key},
                      {"_key", key},
                      {"_from", from},
                      {"_to", to},
                      {"value", 5.0},
                      {"currency", "USD"},
                      {"date", date},
                      {"created_at", created},
                      {"archived", false}});
    };
    entry("old", b, "accounts/main", now - 40 * day, 1);
    entry("d5", "accounts/main", b, now - 5 * day, 1);
    entry("d2early", b, "accounts/main", now - 2 * day, 10);
    entry("d2late", b, "accounts/main", now - 2 * day, 20);
    entry("other", "accounts/main", "accounts/other_expenses", now - day, 1);

    DesktopAccountsAccount page(AccountsFixture::listed(b), nullptr, fixture.host());
    // Right after construction the page is loading and has no content widget.
    QVERIFY(page.state().loading().value());
    QVERIFY(!page.pageContent());
    QTRY_VERIFY(!page.state().loading().value());
    // Exactly one named query, carrying only B's id, serves the first load.
    const QList<RecordedRequest> queries = fixture.requests("query.named");
    QCOMPARE(queries.size(), 1);
    QCOMPARE(queries.first().data.value("query_key").toString(),
             QStringLiteral("get_ledger_transactions_last_month"));
    QCOMPARE(queries.first().data.value("vars").toObject(), (QJsonObject{{"entity_id", b}}));
    // The payment of the fixture (today) first, then by date, equal dates by later creation.
    const QStringList loaded = ids(page.state().ledgers());
    // mid(1) leaves out that first entry, and "old" and "other" are absent.
    QCOMPARE(loaded.mid(1), (QStringList{"ledger/d2late", "ledger/d2early", "ledger/d5"}));

    // The profile shows the account as stored.
    AccountProfileWidget *profile = page.profile();
    QCOMPARE(profile->nameLabel()->text(), QStringLiteral("B Bankası"));
    // B's stored balance shows as a single chip that is not positive, in B's currency.
    QCOMPARE(chipTexts(profile->balanceView()), QStringList{"red -$1,200.00"});
    QCOMPARE(profile->row(AccountProfileWidget::CurrencyRow)->valueText(), QStringLiteral("USD"));
    QCOMPARE(profile->row(AccountProfileWidget::DescriptionRow)->valueText(), QStringLiteral("-"));
    QCOMPARE(profile->row(AccountProfileWidget::ArchiveRow)->valueText(), QStringLiteral("Aktif"));
    QCOMPARE(profile->row(AccountProfileWidget::IdRow)->labelText(), QStringLiteral("Id"));
    // The Id row shows only the part after the collection prefix, so "accounts/x" gives "x".
    QCOMPARE(profile->row(AccountProfileWidget::IdRow)->valueText(), b.section('/', 1));
    // With no page chosen, the summary page is selected and titled.
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Özet"));
    QVERIFY(page.menuEntry("summary")->isSelected());

    // The passive account reads "Pasif".
    DesktopAccountsAccount passive(AccountsFixture::listed(fixture.accountA()), nullptr, fixture.host());
    QCOMPARE(passive.profile()->row(AccountProfileWidget::ArchiveRow)->valueText(), QStringLiteral("Pasif"));
}

void TestAccounts::bookingUpdatesProfileThroughPush()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    const QString b = fixture.accountB();
    DesktopAccountsAccount page(AccountsFixture::listed(b), nullptr, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());
    // Clearing here leaves only the requests caused by the steps below.
    fixture.recorder().clear();

    // A push of another account changes nothing.
    const std::shared_ptr<AccountModel> shown = page.state().account().value();
    const QString other = fixture.write("accounts", {{"name", "başka"}}).value("_id").toString();
    QTRY_VERIFY(AccountsFixture::listed(other));
    QCOMPARE(page.state().account().value(), shown);

    page.quickActionButtons().at(1)->click(); // "Gelir Ekle"
    auto *form = fixture.topForm<LedgerAdd>();
    QVERIFY(form);
    form->descriptionField()->edit()->insert(QStringLiteral("satış"));
    // An income of 300 is booked into B, which quick action 1 presets as the target.
    QTest::keyClicks(form->amountField()->edit(), "300");
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    // The balance goes from -1,200 plus 300 to -900. The check below finds no new last-month
    // query, so the change came through the push, not a reload.
    QTRY_COMPARE(chipTexts(page.profile()->balanceView()), QStringList{"red -$900.00"});
    QCOMPARE(page.state().account().value()->id, std::optional<QString>(b));
    QVERIFY(fixture.requests("query.named").isEmpty() ||
            std::none_of(fixture.requests("query.named").cbegin(), fixture.requests("query.named").cend(),
                         [](const RecordedRequest &r) {
                             return r.data.value("query_key") ==
                                    QStringLiteral("get_ledger_transactions_last_month");
                         }));
}

void TestAccounts::filesPageAndUnknownPage()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    const QString b = fixture.accountB();
    DesktopAccountsAccount page(AccountsFixture::listed(b), nullptr, fixture.host());
    // Waiting for content makes sure the first load has finished before the pages are switched.
    QTRY_VERIFY(page.pageContent());
    page.state().currentPage().set("files");
    QVERIFY(page.menuEntry("files")->isSelected());
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Dosyalar"));
    auto *explorer = qobject_cast<FileExplorer *>(page.pageContent());
    QVERIFY(explorer);
    // The files page lists the directory named after the account, "/" followed by B's id.
    QCOMPARE(explorer->state().directory(), QStringLiteral("/") + b);

    page.state().currentPage().set("transactions");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("İşlemler"));
    // An unknown page key gives a fallback title and a plain label instead of a page widget.
    page.state().currentPage().set("nothing");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Başlık"));
    QCOMPARE(qobject_cast<QLabel *>(page.pageContent())->text(), QStringLiteral("Seçim Yapılmadı"));
}

void TestAccounts::phoneShowsOnlySummary()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    // This is set before the page is built; the page then has no profile, no quick actions and no
    // files entry.
    deviceType().set(DeviceType::mobile);
    DesktopAccountsAccount page(AccountsFixture::listed(fixture.accountB()), nullptr, fixture.host());
    QVERIFY(!page.profile());
    QVERIFY(page.quickActionButtons().isEmpty());
    QVERIFY(!page.menuEntry("files"));
    // Asking for the files page on a phone still gives the summary title and a content widget
    // named "summary".
    page.state().currentPage().set("files");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Özet"));
    QTRY_VERIFY(page.pageContent());
    QCOMPARE(page.pageContent()->objectName(), QStringLiteral("summary"));
    // The desktop type is put back for the tests that follow.
    deviceType().set(DeviceType::desktop);
}

void TestAccounts::subUserBooksThroughQuickActions()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    const QString b = fixture.accountB();
    // The accounting page's key only: its quick actions store under the sub-user's own token.
    actAsSubUser(fixture.service(), fixture.domain(), {"menu_access_accounting"});
    DesktopAccountsAccount page(AccountsFixture::listed(b), nullptr, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());
    fixture.recorder().clear();
    for (const int action : {0, 1}) { // "Hesaplar Arası Transfer" to the main account, "Gelir Ekle"
        page.quickActionButtons().at(action)->click();
        auto *form = fixture.topForm<LedgerAdd>();
        QVERIFY(form);
        // The transfer's quick action leaves its target unset, so the main account is picked here.
        if (action == 0)
            form->state().pickTarget(QStringLiteral("accounts/main"));
        form->descriptionField()->edit()->insert(QStringLiteral("aktarım"));
        QTest::keyClicks(form->amountField()->edit(), "100");
        form->save();
        // The form closes only once the service has stored the entry.
        QTRY_VERIFY(fixture.openWindows().isEmpty());
    }
    // Both entries were sent as new records.
    QCOMPARE(fixture.requests("record.new").size(), 2);
    // -1,200 minus the 100 moved out to the main account, plus the 100 of income, is -1,200 again;
    // the wait covers both pushes.
    QTRY_COMPARE(chipTexts(page.profile()->balanceView()), QStringList{"red -$1,200.00"});
}

void TestAccounts::accountPageTextsFollowLanguage()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    DesktopAccountsAccount page(AccountsFixture::listed(fixture.accountB()), nullptr, fixture.host());
    QTRY_VERIFY(page.pageContent());
    // Reads six texts into one list: the title, the transactions menu entry's accessible name, the
    // income button, the edit button's tooltip and two profile rows as "label: value".
    const auto texts = [&] {
        QStringList shown{page.titleLabel()->text(), page.menuEntry("transactions")->accessibleName(),
                          page.quickActionButtons().at(1)->text(), page.profile()->editButton()->toolTip()};
        for (const auto row : {AccountProfileWidget::CurrencyRow, AccountProfileWidget::ArchiveRow})
            shown << page.profile()->row(row)->labelText() + ": " + page.profile()->row(row)->valueText();
        return shown;
    };
    QCOMPARE(texts(), (QStringList{"Özet", "İşlemler", "Gelir Ekle", "Hesabı Düzenle", "Para Birimi: USD",
                                   "Arşiv Durumu: Aktif"}));
    QWidget *summary = page.pageContent();
    {
        EnglishTables english;
        QCOMPARE(texts(), (QStringList{"Summary", "Transactions", "Add Income", "Edit Account",
                                       "Currency: USD", "Archive Status: Active"}));
        // The chosen page stays as it was, only its texts change.
        QCOMPARE(page.pageContent(), summary);
    }
    // Leaving the scope brings back the Turkish texts.
    QCOMPARE(texts().first(), QStringLiteral("Özet"));
}

// The reconnection test runs once with each page shown.
void TestAccounts::reconnectionKeepsThePlace_data()
{
    QTest::addColumn<QString>("shown");
    QTest::newRow("transactions") << "transactions";
    QTest::newRow("summary") << "summary";
}

// The service restarts while the account's page shows a month two back in "TRY" (not the account's
// "USD"), the transactions scrolled to the end with a delete confirmation open: the page stays as it
// was (the same page, month, currency, scroll position and dialog) and loads that month again; it
// does not jump to the newest month.
void TestAccounts::reconnectionKeepsThePlace()
{
    QFETCH(QString, shown);
    const QuickReconnection quick;
    // The guard restores the dark mode setting the test found, also when a failed check returns
    // early, since the loop at the end changes it.
    const auto restore = qScopeGuard([dark = settings().isDarkMode()] { settings().setIsDarkMode(dark); });
    AccountsFixture fixture;
    fixture.addAccountsAB();
    const QString b = fixture.accountB();
    const QDate month = QDate::currentDate().addMonths(-2);
    const QDateTime monthStart = QDate(month.year(), month.month(), 1).startOfDay();
    // Twelve entries fall in the month two back, each at noon of its day. Days 1 to 10 are in TRY
    // with values 100 to 1,000, and days 11 and 12 are in USD. The TRY total is 100 × (1 + … + 10)
    // = 5,500.
    for (int day = 1; day <= 12; ++day)
        fixture.seed({{"_id", QStringLiteral("ledger/t%1").arg(day)},
                      {"_key", QStringLiteral("t%1").arg(day)},
                      {"_from", "accounts/main"},
                      {"_to", b},
                      {"value", 100.0 * day},
                      {"currency", day <= 10 ? "TRY" : "USD"},
                      {"date", double(monthStart.addDays(day - 1).addSecs(12 * 3600).toMSecsSinceEpoch())},
                      {"archived", false}});

    DesktopAccountsAccount page(AccountsFixture::listed(b), nullptr, fixture.host());
    page.setGeometry(0, 0, 1100, 520);
    page.show();
    page.raise();
    QTRY_VERIFY(!page.state().loading().value());
    page.state().currentPage().set(shown);
    QPointer<QWidget> content = page.pageContent();
    auto *transactions = qobject_cast<AccountTransactionsWidget *>(content);
    auto *summary = qobject_cast<AccountSummaryWidget *>(content);
    QVERIFY(transactions || summary);
    CustomDateTimeLine *selector = transactions ? transactions->monthSelector() : summary->monthSelector();
    CurrencyFilterBox *box = transactions ? transactions->currencyBox() : summary->currencyBox();
    AccountMonthState &state = transactions ? transactions->state() : summary->state();
    QTRY_VERIFY(state.loader().isLoaded().value());
    // The page starts on the first of the current month.
    QCOMPARE(state.loader().monthStart().date(),
             QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    // Two steps back reach the seeded month. The currency box then takes TRY, and the emitted
    // codeChosen passes that choice on, as the later check of state.currency() shows.
    selector->previousMonth();
    selector->previousMonth();
    box->setCode("TRY");
    Q_EMIT box->codeChosen("TRY");
    QTRY_VERIFY(state.loader().isLoaded().value() && state.loader().monthStart() == monthStart);
    QPointer<DeleteConfirmDialog> dialog;
    int scrolled = 0;
    QString total;
    if (transactions) {
        // Only the ten TRY entries are listed.
        QCOMPARE(transactions->model()->rowCount(), 10);
        QScrollBar *bar = transactions->listView()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        scrolled = bar->value();
        // Asking to archive the tenth row opens the delete confirmation, which is held by a
        // QPointer so that its destruction would read as null.
        dialog = transactions->archiveTask(transactions->model()->record(9));
        QVERIFY(dialog);
    } else {
        QTRY_VERIFY(!summary->balanceCard()->isAwaitingService());
        total = summary->balanceCard()->headline()->text();
        // The balance card adds up the TRY entries to 5,500.
        QCOMPARE(total, QStringLiteral("₺5,500.00"));
    }

    // Cleared so that the month loads counted below are only those made after the restart.
    fixture.recorder().clear();
    QSignalSpy reloaded(&socketChannel(), &PushChannel::listsReloaded);
    fixture.service().restart();
    // Allows up to 15 s for the push channel to reconnect and reload its lists once.
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, 15000);
    QCOMPARE(socketChannel().state().value(), PushChannel::State::connected);
    // The month in sight loads again.
    const auto monthLoaded = [&] {
        // A load counts only when it is for B and starts exactly at the month start in
        // milliseconds.
        for (const QJsonObject &vars : fixture.loadVars("id"))
            if (vars.value("id").toString() == b &&
                qint64(vars.value("startdate").toDouble()) == monthStart.toMSecsSinceEpoch())
                return true;
        return false;
    };
    QTRY_VERIFY(monthLoaded());
    // The QPointer stays set only if the content widget was never destroyed, so the page kept its
    // content rather than rebuilding it.
    QTRY_VERIFY(content && state.loader().isLoaded().value());
    QCOMPARE(page.pageContent(), content.data());
    QCOMPARE(state.loader().monthStart(), monthStart);
    QCOMPARE(selector->displayDate().month(), month.month());
    QCOMPARE(box->code(), QStringLiteral("TRY"));
    QCOMPARE(state.currency().value(), QStringLiteral("TRY"));
    if (transactions) {
        QCOMPARE(transactions->model()->rowCount(), 10);
        QCOMPARE(transactions->listView()->verticalScrollBar()->value(), scrolled);
        QVERIFY(dialog && dialog->isVisible());
        dialog->close();
    } else {
        QTRY_VERIFY(!summary->balanceCard()->isAwaitingService());
        QCOMPARE(summary->balanceCard()->headline()->text(), total);
    }
    // Takes screenshots of the restored page in light and dark mode, each after a short wait for
    // the new style to apply.
    for (const bool dark : {false, true}) {
        settings().setIsDarkMode(dark);
        QTest::qWait(100);
        QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
        QVERIFY(
            page.grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/account_%1_after_reconnection_%2.png")
                                 .arg(shown, dark ? "dark" : "light")));
    }
}

// Switching between "Özet" and "İşlemler" takes the month the page shows from the page left: no load
// of it, and no moment in which the list says its records are awaited from the service (it is there).
void TestAccounts::pageSwitchLoadsNothing()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    const QString b = fixture.accountB();
    DesktopAccountsAccount page(AccountsFixture::listed(b), nullptr, fixture.host());
    page.setGeometry(0, 0, 1100, 520);
    page.show();
    QTRY_VERIFY(!page.state().loading().value() && page.pageContent());
    // Whichever of the two widgets is shown, its month state must report the month as loaded.
    const auto monthLoaded = [&page] {
        auto *summary = qobject_cast<AccountSummaryWidget *>(page.pageContent());
        auto *transactions = qobject_cast<AccountTransactionsWidget *>(page.pageContent());
        AccountMonthState *state = summary        ? &summary->state()
                                   : transactions ? &transactions->state()
                                                  : nullptr;
        return state && state->loader().isLoaded().value();
    };
    QTRY_VERIFY(monthLoaded());

    // Paints of the transactions' note that the records are awaited.
    struct NotePaints : QObject
    {
        int count = 0;
        // Counts paint events of a widget named "awaitingService" whose grandparent is the
        // transactions widget. Returning false passes every event on unchanged.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->objectName() == u"awaitingService" &&
                watched->parent() && qobject_cast<AccountTransactionsWidget *>(watched->parent()->parent()))
                ++count;
            return false;
        }
    } paints;
    // Installed on the application, the filter sees the events of every widget. The guard is
    // declared after the filter object, so it is destroyed first and removes the filter before the
    // object goes away.
    qApp->installEventFilter(&paints);
    const auto removeFilter = qScopeGuard([&paints] { qApp->removeEventFilter(&paints); });
    // The first month's loads came before this point; clearing leaves room for any load a page
    // switch would cause.
    fixture.recorder().clear();
    // Each switch must show a loaded month both when it appears and again 200 ms later.
    for (const char *shown : {"transactions", "summary", "transactions"}) {
        page.state().currentPage().set(QString::fromLatin1(shown));
        QTRY_VERIFY(monthLoaded());
        // The month selector's first report comes after the first frame.
        QTest::qWait(200);
        QVERIFY(monthLoaded());
    }
    auto *transactions = qobject_cast<AccountTransactionsWidget *>(page.pageContent());
    QVERIFY(transactions && transactions->listView()->isVisibleTo(&page));
    // None of the three switches requested a month load, and the awaiting note was never painted.
    QCOMPARE(fixture.loadVars("id"), QList<QJsonObject>());
    QCOMPARE(paints.count, 0);
}
