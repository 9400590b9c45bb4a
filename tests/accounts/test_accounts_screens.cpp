#include "accounts_fixture.h"

#include "accounts/account_add.h"
#include "accounts/desktop_accounts.h"
#include "accounts/desktop_accounts_account.h"
#include "accounts/desktop_accounts_account_state.h"
#include "records/account_model.h"
#include "screen_capture.h"
#include "shell/forms/form_text_field.h"
#include "shell/navigator/route_stack.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "utils/global_state.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>

// The accounts page, the account form and the account page, photographed in a virtual X server in
// the dark and the light theme.
class TestAccountsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

namespace {

void grab(const QWidget *widget, const QString &name)
{
    screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

} // namespace

void TestAccountsScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestAccountsScreens::screens()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    AccountsFixture fixture;
    // After the sign-in, which applies the stored settings' theme.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    fixture.addAccountsAB();
    fixture.write("accounts",
                  {{"name", "ziraat bankası vadesiz hesap"},
                   {"description", "maaş ödemeleri ve kira tahsilatı için kullanılan ana banka hesabı"},
                   {"default_currency", "EUR"}});
    QTRY_COMPARE(accountsList().value().size(), 7);

    {
        QWidget window;
        window.setGeometry(0, 0, 1280, 800);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new DesktopAccounts;
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
        grab(&window, "accounts_page" + suffix);
        // B's balance below zero in red, at 1280 × 720, in Turkish and in English.
        window.resize(1280, 720);
        QTest::qWait(200);
        grab(&window, "accounts_page_720_tr" + suffix);
        {
            const EnglishTables english;
            QTest::qWait(200);
            grab(&window, "accounts_page_720_en" + suffix);
        }
        window.resize(1280, 800);

        // The account page over the list, as a tap opens it.
        page->openAccount(1);
        QTest::qWait(600);
        grab(&window, "account_page" + suffix);
    }

    fixture.host()->window()->setGeometry(0, 0, 1280, 800);
    AccountAdd::open(AccountsFixture::listed(fixture.accountB()));
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "account_edit" + suffix);
    AccountAdd::open();
    fixture.topForm<AccountAdd>()->saveAccount();
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "account_add" + suffix);

    // The phone class: the list, the account page (its summary alone) and the form with its own bar.
    deviceType().set(DeviceType::mobile);
    {
        // The list at the bottom of the phone's routes; a tap opens the account over it.
        auto *list = new DesktopAccounts;
        RouteStack routes(list);
        routes.setGeometry(0, 0, 390, 800);
        routes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&routes));
        QTest::qWait(300);
        grab(&routes, "accounts_page_phone" + suffix);
        list->openAccount(1);
        QCOMPARE(routes.depth(), 2);
        QTest::qWait(600);
        grab(&routes, "account_page_phone" + suffix);
        AccountAdd form(AccountsFixture::listed(fixture.accountB()), QStringLiteral("phone"));
        form.setGeometry(0, 0, 390, 800);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(300);
        grab(&form, "account_edit_phone" + suffix);
    }
    deviceType().set(DeviceType::desktop);
}

CORVANA_QTEST_MAIN(test_accounts_screens, TestAccountsScreens)
#include "test_accounts_screens.moc"
