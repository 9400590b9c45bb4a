/*
 * Photographs the account summary, account transactions and movement list screens for each of four
 * theme and language rows. Each shot is taken after three records are booked on a fixed clock. The
 * row picks a file-name suffix, so the four runs write separate images. The account page is opened
 * through the accounts list, just as a tap opens it, while the movement list is built directly
 * from an employee model. Every grab follows a wait so loading and painting can finish.
 */
#include "accounts_fixture.h"
#include "english_tables.h"
#include "ledger_scenario.h"

#include "accounts/accounts_list_model.h"
#include "accounts/desktop_accounts.h"
#include "accounts/desktop_accounts_account.h"
#include "accounts/desktop_accounts_account_state.h"
#include "records/account_model.h"
#include "screen_capture.h"
#include "shell/style/theme.h"
#include "tallet/tallet_list.h"
#include "tallet/tallet_list_state.h"
#include "test_program.h"
#include "utils/clock.h"

#include <QJsonArray>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

// The account page's transactions and summary and the employee's movement list (plain and in
// selection mode), photographed in a virtual X server in the dark and the light theme.
class TestAccountLedgerScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

namespace {

// Takes the widget's rectangle in global screen coordinates, so the shot covers the area where the
// widget actually lies on the virtual screen.
void grab(const QWidget *widget, const QString &name)
{
    screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

} // namespace

void TestAccountLedgerScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("english");
    QTest::newRow("dark") << true << false;
    QTest::newRow("light") << false << false;
    QTest::newRow("dark, English") << true << true;
    QTest::newRow("light, English") << false << true;
}

void TestAccountLedgerScreens::screens()
{
    QFETCH(bool, dark);
    QFETCH(bool, english);
    // For example, the "dark, English" row gives "_en_US_dark.png", so the first shot is saved as
    // "account_summary_en_US_dark.png"; the Turkish rows have no language part.
    const QString suffix = (english ? QStringLiteral("_en_US") : QString()) +
                           (dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png"));
    // The time is fixed so the dates on screen are the same on every run; Clock::reset at the end
    // puts the clock back.
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    // After the sign-in, which starts the program in Turkish.
    std::optional<EnglishTables> language;
    // The tables sit in an optional, so Turkish rows build nothing and English rows keep them
    // alive until the test returns.
    if (english)
        language.emplace();
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    LedgerScenario scenario(fixture);
    // The three bookings give the screens an overtime workday from the employee, a payment from
    // the account to the employee, and the correction described below.
    scenario.book({{"_from", scenario.e1},
                   {"_to", "accounts/claims"},
                   {"value", 1250},
                   {"project_link_id", scenario.p1},
                   {"start_time", "08:00"},
                   {"end_time", "17:00"},
                   {"break_time", "01:00"},
                   {"is_overtime", true},
                   {"overtime_start_time", "18:00"},
                   {"overtime_end_time", "21:30"},
                   {"overtime_multiplier", 1.5},
                   {"description", "kalıp işleri ve beton dökümü"},
                   {"tags", QJsonArray{"tallet"}}},
                  LedgerScenario::december(10));
    scenario.book({{"_from", scenario.a1},
                   {"_to", scenario.e1},
                   {"value", 300},
                   {"description", "avans"},
                   {"tags", QJsonArray{"payment"}}},
                  LedgerScenario::december(11));
    // A correction of an income: listed with its minus sign, in red, as the balance drops.
    scenario.book({{"_from", "accounts/other_revenues"},
                   {"_to", scenario.a1},
                   {"value", -750},
                   {"description", "fazla girilen gelir düzeltmesi"}},
                  LedgerScenario::december(12));

    {
        QWidget window;
        window.setGeometry(0, 0, 1280, 800);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The account page as a tap on the accounts list opens it.
        auto *list = new DesktopAccounts;
        layout->addWidget(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The loop stops on the row whose account id is the scenario's account; that row index is
        // then opened.
        int row = 0;
        while (row < list->model()->rowCount() && list->model()->account(row)->id != scenario.a1)
            ++row;
        list->openAccount(row);
        auto *page = window.findChild<DesktopAccountsAccount *>();
        QVERIFY(page);
        // The wait lets the page load its records and repaint before the first grab.
        QTest::qWait(800);
        grab(&window, "account_summary" + suffix);
        // Setting the page state switches to the transactions tab inside the same open page,
        // without reopening the account.
        page->state().currentPage().set("transactions");
        QTest::qWait(800);
        grab(&window, "account_transactions" + suffix);
    }
    {
        EmployeeModel employee;
        // Only id and name are set; the id ties the list to the employee booked in the scenario.
        employee.id = scenario.e1;
        employee.name = QStringLiteral("ayşe yılmaz");
        TalletList list(employee);
        list.setGeometry(0, 0, 640, 520);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::qWait(800);
        grab(&list, "movement_list" + suffix);
        const auto &records = list.state().records().value();
        // Two records are needed: the first starts selection mode and the second is toggled, and
        // only then is the selection shot taken.
        QVERIFY(records.size() >= 2);
        list.state().startSelectionMode(records.at(0)->id.toString());
        list.state().toggleSelection(records.at(1)->id.toString());
        QTest::qWait(300);
        grab(&list, "movement_list_selection" + suffix);
    }
    // The clock is reset here because this test class has no cleanup slot.
    Clock::reset();
}

CORVANA_QTEST_MAIN(test_account_ledger_screens, TestAccountLedgerScreens)
#include "test_account_ledger_screens.moc"
