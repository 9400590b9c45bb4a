// The account's transactions page with 5,000 records in one month, against the reference service
// over loopback (offscreen platform).
//
// Measures a month's load from its start until the rows are drawn, one scroll frame of the list,
// and a switch of the currency filter (which loads nothing), as median and fastest of several runs.

#include "bench_timing.h"
#include "store/record_store.h"
#include "test_service.h"

#include "accounts/account_month_state.h"
#include "accounts/account_transactions_widget.h"
#include "accounts/currency_filter_box.h"
#include "accounts/currency_ledger_model.h"
#include "server/server.h"
#include "shell/style/app_fonts.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QListView>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

namespace {

// Each load run is timed separately. With 7 runs, measure sorts the times and takes element 3, the
// fourth fastest, as the median.
constexpr int Runs = 7;
// This is the page account's id, and it is also the _from or _to of every seeded ledger record, so
// all 5,000 records involve this account.
const QString Account = QStringLiteral("accounts/bench");

// Writes the account and all ledger records in one store transaction. put sets _id to
// collection/key and reuses the key as both _key and _rev.
void seed(TestService &service)
{
    const QString domain = service.company().domain;
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    const auto put = [&](const QString &collection, const QString &key, QJsonObject record) {
        record.insert("_id", collection + '/' + key);
        record.insert("_key", key);
        record.insert("_rev", key);
        transaction->put({domain, collection, key}, record);
    };
    put("accounts", "bench", {{"name", "kasa"}, {"default_currency", "TRY"}});
    // Records start at local midnight of 1 December 2024 and are 500,000 ms apart. Record 4999
    // lands about 28.9 days later, so every record stays inside December.
    const qint64 start = QDateTime(QDate(2024, 12, 1), QTime(0, 0)).toMSecsSinceEpoch();
    for (int i = 0; i < 5000; ++i) {
        // Every third record (i = 0, 3, 6, ...) flows into the account and the rest flow out to
        // one of 40 employees. Every fifth record is in USD, 1,000 in all, which leaves 4,000 in
        // TRY.
        const bool incoming = i % 3 == 0;
        put("ledger", QStringLiteral("l%1").arg(i),
            {{"_from", incoming ? QStringLiteral("accounts/other_revenues") : Account},
             {"_to", incoming ? Account : QStringLiteral("employees/e%1").arg(i % 40)},
             {"value", 100 + i % 250},
             {"currency", i % 5 == 0 ? "USD" : "TRY"},
             {"date", double(start + qint64(i) * 500000)},
             {"created_at", double(start + i)},
             {"from_balance", -i},
             {"to_balance", i},
             {"description", "Aylık hareket"}});
    }
    transaction->commit();
}

// Runs a local event loop until the state's loading flag turns false. A 60 s single-shot on the
// same loop aborts with qFatal if loading never ends, and it is dropped once the loop is
// destroyed.
void waitUntilLoaded(AccountMonthState &state)
{
    QEventLoop loop;
    state.loading().listen(&loop, [&loop](bool loading) {
        if (!loading)
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, [] { qFatal("the month did not load"); });
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Switches to offscreen only when the environment names no platform, so the benchmark can
    // still run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    TestService service;
    seed(service);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));
    // Fixes the clock inside December 2024, the month every seeded record falls in.
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));

    RecordObservable<AccountModel> account;
    auto model = std::make_shared<AccountModel>();
    model->id = Account;
    // Only the id is set on the model, and it equals the seeded account's key path.
    account.set(model);
    // Handed to the page. Its size is printed after the load runs as the count of records in the
    // month.
    RecordList<LedgerModel> ledgers;
    AccountTransactionsWidget page(account, ledgers);
    page.resize(900, 800);
    page.show();
    // The first load is awaited before timing starts, so every measured run is a reload of a page
    // already shown.
    waitUntilLoaded(page.state());

    const Figures load = measure(Runs, [&] {
        page.state().loadLedgers();
        waitUntilLoaded(page.state());
        // repaint draws at once instead of scheduling a paint, so drawing the rows is inside the
        // timed run.
        page.listView()->viewport()->repaint();
    });
    std::printf("account transactions: %lld records in the month, %d rows in TRY\n",
                qlonglong(ledgers.size()), page.model()->rowCount());
    std::printf("  load and draw: median %.1f ms, fastest %.1f ms (target under 200 ms)\n", load.median,
                load.fastest);

    QScrollBar *bar = page.listView()->verticalScrollBar();
    int step = 0;
    // Moves the scroll bar 97 steps per frame and wraps at the maximum, e.g. 0, 97, 194 for a
    // maximum of 1,000. qMax keeps the modulus at least 1 when the list cannot scroll.
    const Figures scroll = measure(200, [&] {
        bar->setValue((step++ * 97) % qMax(1, bar->maximum()));
        page.listView()->viewport()->repaint();
    });
    std::printf("  scroll frame: median %.2f ms, fastest %.2f ms (target under 16 ms)\n", scroll.median,
                scroll.fastest);

    int turn = 0;
    const Figures currency = measure(50, [&] {
        // Alternates USD, TRY, USD, ..., starting with USD because turn is 0 on the first run.
        const QString code = turn++ % 2 ? QStringLiteral("TRY") : QStringLiteral("USD");
        page.currencyBox()->setCode(code);
        // After the box shows the code, the signal is emitted by hand, as a user's pick would emit
        // it.
        Q_EMIT page.currencyBox()->codeChosen(code);
        page.listView()->viewport()->repaint();
    });
    std::printf("  currency switch: median %.2f ms, fastest %.2f ms (target under 16 ms)\n", currency.median,
                currency.fastest);
    return 0;
}
