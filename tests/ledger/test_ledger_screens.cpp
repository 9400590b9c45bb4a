/*
 * Renders ledger screens into screenshots; each data row names a screen, a theme and a language.
 * screens() applies the theme and builds a fresh LedgerFixture, narrowing its layer to 1280 × 720
 * for the scrolled screen. It then lets open() drive the screen into its state through LedgerAdd,
 * LedgerEdit, an account quick action or the details dialog. Finally it waits for the pop-in and
 * saves the last window under the row's tag. fill() types into the last form once it has settled.
 * Settings live in a temporary folder held by the test object.
 */
#include "english_tables.h"
#include "ledger_fixture.h"
#include "test_client.h"

#include "accounts/account_quick_actions.h"
#include "accounts/ledger_add.h"
#include "accounts/ledger_details_dialog.h"
#include "accounts/ledger_edit.h"
#include "shell/forms/form_text_field.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <optional>

// The ledger entry form as an expense and as a transfer, the editor, and the details of a timesheet
// entry and of a payment, dark and light, saved into the screenshot folder.
class TestLedgerScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Points user settings at the object's temporary folder before anything reads them, and loads
    // the app fonts once for every row.
    void initTestCase()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        AppFonts::load();
    }
    // Drops the fixture after each row, so the next row builds a fresh service and layer.
    void cleanup() { m_fixture.reset(); }

    void screens_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("english");
        // Every screen gets a dark row tagged with its own name and a light row tagged with
        // "_light" added; both rows run in Turkish.
        for (const char *screen :
             {"ledger_add_expense", "ledger_add_refused", "ledger_add_transfer", "ledger_edit",
              "ledger_details_timesheet", "ledger_details_payment", "ledger_add_scrolled_1280x720"}) {
            QTest::newRow(screen) << QString::fromLatin1(screen) << true << false;
            QTest::newRow(qPrintable(QString::fromLatin1(screen) + "_light"))
                << QString::fromLatin1(screen) << false << false;
        }
        // The income form of a dollar account, in both languages.
        for (const bool english : {false, true}) {
            // The tag carries the language, so "ledger_add_income_usd_en_US" runs with English
            // tables and the tr_TR one without them.
            const QString screen = english ? QStringLiteral("ledger_add_income_usd_en_US")
                                           : QStringLiteral("ledger_add_income_usd_tr_TR");
            QTest::newRow(qPrintable(screen)) << screen << true << english;
            QTest::newRow(qPrintable(screen + "_light")) << screen << false << english;
        }
    }

    void screens()
    {
        QFETCH(QString, screen);
        QFETCH(bool, dark);
        QFETCH(bool, english);
        // The English tables live in this optional for the rest of the row; Turkish rows leave it
        // empty.
        std::optional<EnglishTables> language;
        if (english)
            language.emplace();
        // The theme is applied before the fixture and its windows are built.
        Theme::instance().apply(QColor::fromRgba(settings().themeColor()), dark);
        m_fixture = std::make_unique<LedgerFixture>();
        // Makes the layer paint its own background behind the window, so the screenshot has it.
        m_fixture->layer()->setAutoFillBackground(true);
        // Only the scrolled screen lowers the layer from the fixture's 1280 × 800 to 1280 × 720.
        if (screen.endsWith(QLatin1String("1280x720")))
            m_fixture->layer()->resize(1280, 720);
        open(screen);
        ResizableWindow *window = m_fixture->lastWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->layer()));
        QTest::qWait(900); // the window's pop-in is over
        // The file takes the row's data tag as its name, for example "ledger_edit_light".
        QVERIFY(m_fixture->saveScreenshot(window, QString::fromLatin1(QTest::currentDataTag())));
    }

private:
    void open(const QString &screen)
    {
        if (screen == QLatin1String("ledger_add_expense") || screen == QLatin1String("ledger_add_refused")) {
            // Opens an expense from accounts/main to accounts/other_expenses, both chosen from
            // account lists, with the title "gider ekle".
            LedgerAdd::open(QStringLiteral("accounts/main"), QStringLiteral("accounts/other_expenses"), false,
                            SourceListType::accounts, SourceListType::accounts, QStringLiteral("gider ekle"),
                            {true, std::nullopt, true, false});
            // Typed the Turkish way, with the amount understood under the field; or a text that is
            // no amount either way, with the reason under the field.
            fill(QStringLiteral("Şantiye öğle yemeği"), screen == QLatin1String("ledger_add_expense")
                                                            ? QStringLiteral("1.250,50")
                                                            : QStringLiteral("1.250.50"));
        } else if (screen == QLatin1String("ledger_add_scrolled_1280x720")) {
            // A low screen: the expense form scrolls. A typed date, a Turkish amount with its note, and
            // the wheel turned over the currency box, which scrolled the form and left TRY chosen.
            LedgerAdd::open(QStringLiteral("accounts/main"), QStringLiteral("accounts/other_expenses"), false,
                            SourceListType::accounts, SourceListType::accounts, QStringLiteral("gider ekle"),
                            {true, std::nullopt, true, false});
            fill(QStringLiteral("Beton pompası"), QStringLiteral("2,500"));
            LedgerFormView *form = m_fixture->lastForm();
            form->dateField()->setFocus();
            // Selects the current date, so the typed date replaces it instead of being added to
            // it.
            form->dateField()->selectAll();
            QTest::keyClicks(form->dateField(), QStringLiteral("12.03.2025"));
            // Tab leaves the date field, so it finishes editing before focus moves on.
            QTest::keyClick(form->dateField(), Qt::Key_Tab);
            // Focus moves to the form, so the currency box is not focused when the wheel turns
            // over it.
            form->setFocus();
            QComboBox *currency = form->currencyBox();
            const QPointF at = QRectF(currency->rect()).center();
            // Sends three notches downward, -120 each, straight to the currency box at its centre.
            for (int notch = 0; notch < 3; ++notch) {
                QWheelEvent wheel(at, currency->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(currency, &wheel);
            }
        } else if (screen.startsWith(QLatin1String("ledger_add_income_usd"))) {
            // A second client adds a USD account the way another user would, and the new id is
            // read from the reply's "_id".
            TestClient other(m_fixture->service().url(), m_fixture->service().token());
            const QString id =
                other
                    .run("record.new",
                         {{"collection", "accounts"},
                          {"record", QJsonObject{{"name", "dolar hesabı"}, {"default_currency", "USD"}}}})
                    .object()
                    .value("_id")
                    .toString();
            // Waits until the program's own account list holds the new account before its quick
            // actions are asked for.
            QVERIFY(QTest::qWaitFor([&id] {
                for (const auto &account : accountsList().value())
                    if (account->id == id)
                        return true;
                return false;
            }));
            // Takes the account's second quick action and opens it in USD; the rows name this the
            // income form.
            AccountQuickAction::forAccount(id).at(1).open(QStringLiteral("USD"));
            fill(QStringLiteral("Hurda satışı"), QStringLiteral("1250"));
        } else if (screen == QLatin1String("ledger_add_transfer")) {
            LedgerAdd::open(QStringLiteral("accounts/main"), QString(), true, SourceListType::accounts,
                            SourceListType::accounts, QStringLiteral("transfer"));
            // Settles the empty transfer form first, so the save below runs on a form that has
            // started.
            LedgerFixture::settle(m_fixture->lastForm());
            m_fixture->lastForm()->save(); // the required-field messages
        } else if (screen == QLatin1String("ledger_edit")) {
            // Stores a 1500 EUR payment from the main account to the P1 contractor link through
            // the service. The editor then opens on the record as the service returned it.
            const QJsonObject stored = m_fixture->storeLedger({{"_from", "accounts/main"},
                                                               {"_to", "project_contractors/L1"},
                                                               {"value", 1500},
                                                               {"currency", "EUR"},
                                                               {"date", 1741170000000.0},
                                                               {"description", "hakediş ödemesi"},
                                                               {"tags", QJsonArray{"payment"}}});
            LedgerEdit::open(LedgerModel::fromJson(stored), true, true, QStringLiteral("ödeme düzenle"));
        } else if (screen == QLatin1String("ledger_details_timesheet")) {
            // A timesheet entry built in memory and never stored, with working hours, a break,
            // overtime and their multipliers.
            showLedgerDetailsDialog(LedgerModel::fromJson({{"_id", "ledger/8d1c"},
                                                           {"_from", "employees/E1"},
                                                           {"_to", "accounts/claims"},
                                                           {"project_link_id", "projects/P1"},
                                                           {"value", 1125},
                                                           {"hourly_wage", 100},
                                                           {"date", 1741132800000.0},
                                                           {"description", "Kalıp işleri"},
                                                           {"start_time", "08:00"},
                                                           {"end_time", "17:00"},
                                                           {"break_time", "01:00"},
                                                           {"wage_multiplier", 1.5},
                                                           {"is_overtime", true},
                                                           {"overtime_start_time", "18:00"},
                                                           {"overtime_end_time", "20:00"},
                                                           {"overtime_multiplier", 2},
                                                           {"tags", QJsonArray{"tallet"}}}),
                                    EmployeeModel());
        } else {
            // The payment details, also built in memory: 24000 EUR to the P1 contractor link, with
            // one attachment path.
            showLedgerDetailsDialog(
                LedgerModel::fromJson({{"_id", "ledger/51ab"},
                                       {"_from", "accounts/main"},
                                       {"_to", "project_contractors/L1"},
                                       {"project_link_id", "projects/P1"},
                                       {"contractor_link_id", "contractors/C1"},
                                       {"value", 24000},
                                       {"currency", "EUR"},
                                       {"date", 1741132800000.0},
                                       {"description", "Mart hakedişi"},
                                       {"attachments", QJsonArray{"/ledger_expenses/f.pdf"}},
                                       {"tags", QJsonArray{"payment"}}}),
                EmployeeModel());
        }
    }

    void fill(const QString &description, const QString &amount)
    {
        // Settles the last form, inserts the description directly and types the amount key by key,
        // so the amount goes through the field's key handling.
        LedgerFormView *form = m_fixture->lastForm();
        LedgerFixture::settle(form);
        form->descriptionField()->edit()->insert(description);
        QTest::keyClicks(form->amountField()->edit(), amount);
    }

    // Holds the settings folder for the object's whole lifetime; initTestCase points the settings
    // path at it.
    QTemporaryDir m_settings;
    std::unique_ptr<LedgerFixture> m_fixture;
};

CORVANA_QTEST_MAIN(test_ledger_screens, TestLedgerScreens)
#include "test_ledger_screens.moc"
