/*
 * Tests the account widgets that deal with per-currency amounts: the amount field with its
 * parsing, notes and checks, the balance chips, the currency selector chips, and the currency tile
 * with its drop-down. Each test builds its widget on a fresh, shown host widget, with the device
 * type set to desktop. Cleanup restores the C locale, empties the language table, resets the clock
 * and deletes the host. Most tests feed input through key clicks or a single insert. They then
 * compare what the widget reported through its callback with the texts it shows and the result of
 * its checks.
 */
#include "test_accounts.h"

#include "accounts/balance_display_widget.h"
#include "accounts/currency_rates_form_field.h"
#include "accounts/currency_selector.h"
#include "accounts/currency_selector_tile.h"
#include "shell/style/app_fonts.h"
#include "test_metatypes.h"
#include "test_program.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

void TestAccounts::initTestCase()
{
    // User-scope INI settings are pointed at the temporary directory, so settings the tests write,
    // such as the language, land there.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
}

void TestAccounts::init()
{
    // Every widget under test is built while the device type reads desktop.
    deviceType().set(DeviceType::desktop);
    m_host = new QWidget;
    m_host->resize(500, 600);
    m_host->show();
    // The host is exposed before each test, so the children built on it are visible and can take
    // focus and key clicks.
    QVERIFY(QTest::qWaitForWindowExposed(m_host.data()));
}

void TestAccounts::cleanup()
{
    // This undoes the German default locale and the replaced language table that single tests set,
    // so later tests start the same way.
    QLocale::setDefault(QLocale::c());
    lang().replaceAll({});
    Clock::reset();
    // A signed-in program closes every window of its own, this one included.
    delete m_host.data();
}

void TestAccounts::amountInputReadsEitherWay_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<double>("amount"); // reported; a refused text counts 0
    QTest::addColumn<QString>("note");  // under the input: the amount understood, or the refusal

    // Texts that fit neither form all get this one refusal; they report 0 and show the refusal
    // under the input.
    const QString refused = QStringLiteral("Tutar okunamadı: ondalık ayırıcıdan sonra en çok iki, binlik "
                                           "ayırıcıdan sonra tam üç rakam yazın (1.250,50 ya da 1,250.50).");
    // A lone mark followed by one or two digits is read as the decimal mark, whichever mark it is:
    // "1,5" gives 1.5.
    QTest::newRow("decimal comma") << "1,5" << 1.5 << "$1.50";
    QTest::newRow("Turkish thousands") << "1.250,50" << 1250.5 << "$1,250.50";
    QTest::newRow("English thousands") << "1,250.50" << 1250.5 << "$1,250.50";
    // Three digits after a lone point are read as a thousands group, so "1.250" gives 1250, not
    // 1.25.
    QTest::newRow("thousands only") << "1.250" << 1250.0 << "$1,250.00";
    QTest::newRow("leading point") << ".25" << 0.25 << "$0.25";
    QTest::newRow("second point") << "12.5.3" << 0.0 << refused;
    QTest::newRow("letters after digits") << "7a9" << 0.0 << refused;
    // A negative amount gets its own message rather than the refusal, and it still reports 0.
    QTest::newRow("minus sign") << "-150" << 0.0 << "Tutar sıfırdan küçük olamaz.";
    QTest::newRow("only a point") << "." << 0.0 << refused;
}

void TestAccounts::amountInputReadsEitherWay()
{
    QFETCH(QString, pasted);
    QFETCH(double, amount);
    QFETCH(QString, note);
    QList<CurrencyRates> reported;
    CurrencyRatesFormField field(
        QStringLiteral("TRY"), QStringLiteral("Saatlik Ücretler"),
        [&](const CurrencyRates &rates) { reported.append(rates); }, CurrencyRates{.tryAmount = 5},
        m_host.data());
    field.show();
    QLineEdit *usd = field.input(QStringLiteral("USD"));
    usd->selectAll();
    // Selecting all and then inserting replaces the whole text in one change. The field therefore
    // reports the finished text, not each character.
    usd->insert(pasted); // one edit, as a paste makes it
    // The text stays as typed: nothing is cut or changed behind the user's back.
    QCOMPARE(usd->text(), pasted);
    // At least one report must have come; the last one carries the parsed USD amount.
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.last().getValueForCurrency(QStringLiteral("USD")), amount);
    // The other amounts are carried over, all five set.
    QCOMPARE(reported.last().tryAmount, std::optional<double>(5.0));
    QCOMPARE(field.value(), std::optional<CurrencyRates>(reported.last()));
    const QLabel *shown = field.findChild<QLabel *>(QStringLiteral("USDNote"));
    QVERIFY(shown);
    QCOMPARE(shown->text(), note);
    QVERIFY(shown->isVisible());
    // A refused text fails the field's check with the same message.
    const bool refused = !note.startsWith(u'$');
    QCOMPARE(field.validate(), !refused);
    QCOMPARE(field.errorText(), refused ? note : QString());
}

void TestAccounts::clearingReportsZeroAtOnce()
{
    QList<CurrencyRates> reported;
    CurrencyRatesFormField field(
        QStringLiteral("TRY"), QString(), [&](const CurrencyRates &rates) { reported.append(rates); },
        CurrencyRates{.tryAmount = 150, .usdAmount = 20}, m_host.data());
    field.show();
    QLineEdit *tryInput = field.input(QStringLiteral("TRY"));
    // The initial 150 is written without decimals.
    QCOMPARE(tryInput->text(), QStringLiteral("150"));
    tryInput->setFocus();
    tryInput->selectAll();
    // Backspace on the fully selected text empties it. That single key reports at once: TRY
    // becomes 0, USD stays 20, and AZN, never given, is reported as 0.
    QTest::keyClick(tryInput, Qt::Key_Backspace);
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported[0].getValueForCurrency(QStringLiteral("TRY")), 0.0);
    QCOMPARE(reported[0].getValueForCurrency(QStringLiteral("USD")), 20.0);
    QCOMPARE(reported[0].aznAmount, std::optional<double>(0.0));
    // Typed key by key, the amount follows each key.
    QTest::keyClicks(tryInput, QStringLiteral("9.5"));
    // Only the last report is checked; it follows the full text "9.5".
    QCOMPARE(reported.last().getValueForCurrency(QStringLiteral("TRY")), 9.5);
}

void TestAccounts::amountsUseTheLanguagesMark()
{
    // The default locale is switched to German here and set back to C in cleanup.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    CurrencyRates last;
    CurrencyRatesFormField field(
        QStringLiteral("EUR"), QString(), [&](const CurrencyRates &rates) { last = rates; },
        CurrencyRates{.tryAmount = 0, .usdAmount = 1000000, .eurAmount = 0.1}, m_host.data());
    field.show();
    // Written with the program's language's decimal mark (Turkish here), whatever the system's locale.
    QCOMPARE(field.input(QStringLiteral("TRY"))->text(), QStringLiteral("0"));
    // A million is written with no thousands separators.
    QCOMPARE(field.input(QStringLiteral("USD"))->text(), QStringLiteral("1000000"));
    QCOMPARE(field.input(QStringLiteral("EUR"))->text(), QStringLiteral("0,1"));
    // A field without an initial value starts empty.
    CurrencyRatesFormField empty(std::nullopt, QString(), {}, std::nullopt, m_host.data());
    QCOMPARE(empty.input(QStringLiteral("TRY"))->text(), QString());
    QVERIFY(!empty.value());

    QLineEdit *eur = field.input(QStringLiteral("EUR"));
    eur->setFocus();
    eur->selectAll();
    // Typed over a Turkish-formatted text, "12.5" is still read as 12.5, and the text stays as
    // typed.
    QTest::keyClicks(eur, QStringLiteral("12.5"));
    QCOMPARE(last.getValueForCurrency(QStringLiteral("EUR")), 12.5);
    QCOMPARE(eur->text(), QStringLiteral("12.5"));
}

void TestAccounts::storedWageKeptWhenRetyped_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown"); // a stored wage of 33.125, finer than cents
    QTest::addColumn<QString>("other"); // the last digit retyped otherwise
    // Each row writes the stored wage with its language's decimal mark; the note below shows the
    // value with a point in both languages.
    QTest::newRow("Turkish") << "tr_TR"
                             << "33,125"
                             << "33,12";
    QTest::newRow("English") << "en_US"
                             << "33.125"
                             << "33.12";
}

// A stored wage is written with the language's marks, kept to the last digit while its text stays, and
// read by the same reader once edited: retyping its last digit never makes it a thousand times more.
void TestAccounts::storedWageKeptWhenRetyped()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);
    QFETCH(QString, other);
    // The language goes through settings, which initTestCase redirected; the last line sets
    // Turkish back, since cleanup does not.
    settings().setLanguage(language);
    QList<CurrencyRates> reported;
    CurrencyRatesFormField field(
        QStringLiteral("TRY"), QString(), [&](const CurrencyRates &rates) { reported.append(rates); },
        CurrencyRates{.tryAmount = 33.125, .usdAmount = 20}, m_host.data());
    field.show();
    QLineEdit *input = field.input(QStringLiteral("TRY"));
    const QLabel *note = field.findChild<QLabel *>(QStringLiteral("TRYNote"));
    QCOMPARE(input->text(), shown);
    // The note keeps all three stored decimals, although a typed amount may have only two.
    QCOMPARE(note->text(), QStringLiteral("₺33.125"));
    QVERIFY(field.validate());

    input->setFocus();
    // The cursor moves to the end without selecting, so Backspace removes only the last digit and
    // leaves "33,12" or "33.12".
    input->end(false);
    QTest::keyClick(input, Qt::Key_Backspace);
    QCOMPARE(reported.last().tryAmount, std::optional<double>(33.12));
    // Typing 5 again restores the stored text exactly. The three decimals are accepted once more
    // and 33.125 is reported, not 33125.
    QTest::keyClick(input, Qt::Key_5);
    QCOMPARE(input->text(), shown);
    QCOMPARE(reported.last().tryAmount, std::optional<double>(33.125));
    QCOMPARE(note->text(), QStringLiteral("₺33.125"));
    QVERIFY(field.validate());

    // Another third decimal is more than money takes: refused with a message, nothing read.
    QTest::keyClick(input, Qt::Key_Backspace);
    // A different third decimal, here 6, makes a text that is not the stored one, so the
    // two-decimal rule refuses it.
    QTest::keyClick(input, Qt::Key_6);
    QCOMPARE(note->text(), QStringLiteral("Tutar en çok iki ondalık basamak alır."));
    QVERIFY(!field.validate());
    QCOMPARE(field.errorText(), note->text());
    QTest::keyClick(input, Qt::Key_Backspace);
    // Removing the 6 leaves the two-decimal text, and 33.12 is reported again.
    QCOMPARE(input->text(), other);
    QCOMPARE(reported.last().tryAmount, std::optional<double>(33.12));
    settings().setLanguage(QStringLiteral("tr_TR"));
}

void TestAccounts::ratesChecks_data()
{
    QTest::addColumn<std::optional<CurrencyRates>>("rates");
    QTest::addColumn<std::optional<QString>>("defaultCurrency");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("Para birimleri boş olamaz");
    const QString noWage = QStringLiteral("Varsayılan para birimi için saatlik ücret belirlemelisiniz");
    const QString negative = QStringLiteral("Para birimi değerleri sıfırdan küçük olamaz");
    const auto usd = std::optional<QString>(QStringLiteral("USD"));
    const auto tl = std::optional<QString>(QStringLiteral("TRY"));
    QTest::newRow("no value") << std::optional<CurrencyRates>() << tl << empty;
    // A default currency at 0 counts as having no wage, even when another currency has one.
    QTest::newRow("default USD 0, TRY 150")
        << std::optional(CurrencyRates{.tryAmount = 150, .usdAmount = 0}) << usd << noWage;
    // A default currency with no amount at all gets the same message.
    QTest::newRow("default amount missing") << std::optional(CurrencyRates{.tryAmount = 5}) << usd << noWage;
    // Without a default currency, all zeros pass.
    QTest::newRow("no default, zeros")
        << std::optional(CurrencyRates::zero()) << std::optional<QString>() << QString();
    QTest::newRow("negative other amount")
        << std::optional(CurrencyRates{.tryAmount = 10, .eurAmount = -1}) << tl << negative;
    // The wage check runs before the sign check, so a negative default amount gets the wage
    // message.
    QTest::newRow("negative default amount reports the wage first")
        << std::optional(CurrencyRates{.tryAmount = -10}) << tl << noWage;
    // Only the default currency's amount must be above 0; TRY at 0 passes.
    QTest::newRow("valid") << std::optional(CurrencyRates{.tryAmount = 0, .usdAmount = 12.5}) << usd
                           << QString();
}

void TestAccounts::ratesChecks()
{
    QFETCH(std::optional<CurrencyRates>, rates);
    QFETCH(std::optional<QString>, defaultCurrency);
    QFETCH(QString, message);
    QCOMPARE(CurrencyRatesFormField::check(rates, defaultCurrency), message);
}

void TestAccounts::ratesFieldShowsMessageOnlyWhenValidated()
{
    CurrencyRatesFormField field(QStringLiteral("USD"), QString(), {},
                                 CurrencyRates{.tryAmount = 150, .usdAmount = 0}, m_host.data());
    field.show();
    QTest::keyClicks(field.input(QStringLiteral("TRY")), QStringLiteral("1"));
    QCOMPARE(field.errorText(), QString()); // typing never checks
    // Only validate() runs the check and sets the message: the default is USD, and its amount is
    // 0.
    QVERIFY(!field.validate());
    QCOMPARE(field.errorText(), QStringLiteral("Varsayılan para birimi için saatlik ücret belirlemelisiniz"));
    // The check follows the default currency given last.
    field.setDefaultCurrency(QStringLiteral("TRY"));
    QVERIFY(field.validate());
    QCOMPARE(field.errorText(), QString());
}

void TestAccounts::balanceChips_data()
{
    QTest::addColumn<std::optional<CurrencyRates>>("balance");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("green");
    // The zero USD amount gets no chip; the negative TRY amount shows a minus sign and is not
    // marked positive.
    QTest::newRow("TRY -150, USD 0") << std::optional(CurrencyRates{.tryAmount = -150, .usdAmount = 0})
                                     << false << QStringList{"-₺150.00"} << QList<bool>{false};
    // Inverting flips the sign, so -150 is shown as ₺150.00 and marked positive.
    QTest::newRow("inverted") << std::optional(CurrencyRates{.tryAmount = -150, .usdAmount = 0}) << true
                              << QStringList{"₺150.00"} << QList<bool>{true};
    // Chips follow the struct's order, TRY, AZN, PLN, USD, EUR, each with its symbol and two
    // decimals.
    QTest::newRow("JSON order")
        << std::optional(
               CurrencyRates{.tryAmount = 1, .aznAmount = 2, .plnAmount = -3, .usdAmount = 4, .eurAmount = 5})
        << false << QStringList{"₺1.00", "₼2.00", "-zł3.00", "$4.00", "€5.00"}
        << QList<bool>{true, true, false, true, true};
    // All zeros, missing amounts and no balance alike give no chips, only the italic "..." label.
    QTest::newRow("all zeros") << std::optional(CurrencyRates::zero()) << true << QStringList()
                               << QList<bool>();
    QTest::newRow("missing amounts") << std::optional(CurrencyRates{}) << false << QStringList()
                                     << QList<bool>();
    QTest::newRow("no balance") << std::optional<CurrencyRates>() << false << QStringList() << QList<bool>();
}

void TestAccounts::balanceChips()
{
    QFETCH(std::optional<CurrencyRates>, balance);
    QFETCH(bool, invert);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, green);
    BalanceDisplayWidget widget(balance, invert, m_host.data());
    widget.show();
    QStringList shown;
    QList<bool> positive;
    // Texts and the positive flag are collected in chip order, so the order is compared as well.
    for (const QLabel *chip : widget.chips()) {
        shown.append(chip->text());
        positive.append(BalanceDisplayWidget::isPositiveChip(chip));
    }
    QCOMPARE(shown, texts);
    QCOMPARE(positive, green);
    // The empty label shows exactly when there are no chips.
    QCOMPARE(widget.emptyLabel()->isVisible(), texts.isEmpty());
    QCOMPARE(widget.emptyLabel()->text(), QStringLiteral("..."));
    QVERIFY(widget.emptyLabel()->font().italic());
}

void TestAccounts::selectorOffersPositiveRates()
{
    QStringList reported;
    // Only amounts above 0 get a chip, so TRY at 0 is left out and two chips remain.
    CurrencySelector selector(
        QStringLiteral("USD"), CurrencyRates{.tryAmount = 0, .usdAmount = 20, .eurAmount = 15},
        [&](const QString &code) { reported.append(code); }, m_host.data());
    selector.show();
    QStringList labels;
    for (const QPushButton *chip : selector.chips())
        labels.append(chip->text());
    QCOMPARE(labels, (QStringList{"USD ($20.00)", "EUR (€15.00)"}));
    QVERIFY(selector.emptyLabel()->isHidden());
    // The chip for the initial currency, USD, carries the "selected" property.
    QVERIFY(selector.chips()[0]->property("selected").toBool());

    QTest::mouseClick(selector.chips()[0], Qt::LeftButton); // the selected chip is inert
    QVERIFY(reported.isEmpty());
    // Clicking an unselected chip only reports its code to the callback.
    QTest::mouseClick(selector.chips()[1], Qt::LeftButton);
    QCOMPARE(reported, QStringList{"EUR"});
    // The owner decides: until it selects EUR, USD stays selected.
    QVERIFY(selector.chips()[0]->property("selected").toBool());
    selector.setSelected(QStringLiteral("EUR"));
    QVERIFY(selector.chips()[1]->property("selected").toBool());
    QVERIFY(!selector.chips()[0]->property("selected").toBool());
}

void TestAccounts::selectorWithoutRates_data()
{
    QTest::addColumn<std::optional<CurrencyRates>>("rates");
    QTest::newRow("no rates") << std::optional<CurrencyRates>();
    QTest::newRow("zeros") << std::optional(CurrencyRates::zero());
    // A negative amount alone gives no chip either, so the empty label shows.
    QTest::newRow("negative") << std::optional(CurrencyRates{.tryAmount = -3});
}

void TestAccounts::selectorWithoutRates()
{
    QFETCH(std::optional<CurrencyRates>, rates);
    CurrencySelector selector(QStringLiteral("TRY"), rates, {}, m_host.data());
    selector.show();
    QVERIFY(selector.chips().isEmpty());
    QVERIFY(selector.emptyLabel()->isVisible());
    QCOMPARE(selector.emptyLabel()->text(), QStringLiteral("Henüz tanımlı ücret bulunmuyor"));
}

void TestAccounts::tileShowsCodeAndLock()
{
    QList<std::optional<QString>> reported;
    // The unknown code XYZ is shown with the TRY symbol; with the flag set to true, the hint label
    // is visible.
    CurrencySelectorTile tile(
        QStringLiteral("XYZ"), true, [&](const std::optional<QString> &code) { reported.append(code); },
        m_host.data());
    tile.show();
    QCOMPARE(tile.symbolLabel()->text(), QStringLiteral("₺"));
    QVERIFY(tile.hintLabel()->isVisible());
    QCOMPARE(tile.hintLabel()->text(), QStringLiteral("Sonradan değiştirilemez"));
    QStringList entries;
    for (int i = 0; i < tile.dropDown()->count(); ++i)
        entries.append(tile.dropDown()->itemText(i));
    // The drop-down offers the five currencies in this fixed order, each with its symbol.
    QCOMPARE(entries, (QStringList{"TRY ₺", "USD $", "EUR €", "PLN zł", "AZN ₼"}));

    tile.setCurrency(QStringLiteral("TRY"));
    // Index 2 is EUR in the order above; activating it only reports the code through the callback.
    tile.dropDown()->activated(2);
    QCOMPARE(reported, (QList<std::optional<QString>>{QStringLiteral("EUR")}));
    QCOMPARE(tile.dropDown()->currentData().toString(), QStringLiteral("TRY")); // until the owner sets it
    tile.setCurrency(QStringLiteral("EUR"));
    QCOMPARE(tile.symbolLabel()->text(), QStringLiteral("€"));
    QCOMPARE(tile.dropDown()->currentData().toString(), QStringLiteral("EUR"));

    // Disabling the tile hides the hint and disables the drop-down.
    tile.setTileEnabled(false);
    QVERIFY(tile.hintLabel()->isHidden());
    QVERIFY(!tile.dropDown()->isEnabled());
}

void TestAccounts::textsFollowLanguage()
{
    CurrencySelectorTile tile(QStringLiteral("TRY"), true, {}, m_host.data());
    CurrencySelector selector(QStringLiteral("TRY"), std::nullopt, {}, m_host.data());
    // Both widgets exist before the table is replaced, so their texts must change in place without
    // being rebuilt.
    lang().replaceAll({{"L539", "Default currency"}, {"L216", "No rates yet"}});
    QVERIFY(tile.findChildren<QLabel *>().size() > 0);
    bool found = false;
    // Every label of the tile is searched, since the test has no direct handle on the label that
    // should change.
    for (const QLabel *label : tile.findChildren<QLabel *>())
        found = found || label->text() == QStringLiteral("Default currency");
    QVERIFY(found);
    QCOMPARE(selector.emptyLabel()->text(), QStringLiteral("No rates yet"));
}

CORVANA_QTEST_MAIN(test_accounts, TestAccounts)
