/*
 * Checks how the registration page's country picker searches: country names in the set language,
 * case folding including the Turkish dotless i, dialling codes, ISO codes, and no match at all.
 * Each row sets the language, opens the picker from the phone field's country button, types into
 * its search field and checks the listed names. Where a chosen code is given, Enter takes the top
 * entry, and the phone field's ISO code and the picker's closing are checked.
 */
#include "test_signin.h"

#include "app/login/country_picker.h"
#include "app/login/login_text_field.h"
#include "app/login/phone_field.h"
#include "utils/application_settings.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

void TestSignIn::countryPickerSearch_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("listed"); // empty: nothing is found
    QTest::addColumn<QString>("chosen"); // the country Enter takes
    QTest::newRow("name, Turkish") << "tr_TR"
                                   << "türk"
                                   << "Türkiye"
                                   << "TR";
    QTest::newRow("name in capitals") << "tr_TR"
                                      << "TÜRK"
                                      << "Türkiye"
                                      << "TR";
    QTest::newRow("name, German") << "de_DE"
                                  << "türk"
                                  << "Türkei"
                                  << "TR";
    QTest::newRow("dotless i typed, capital I in the name") << "tr_TR"
                                                            << "ırak"
                                                            << "Irak"
                                                            << "IQ";
    QTest::newRow("dialling code") << "tr_TR"
                                   << "+49"
                                   << "Almanya"
                                   << "DE";
    // The ISO code finds the country, but chosen is empty, so only its presence in the list is
    // checked and not which entry comes first.
    QTest::newRow("ISO code") << "de_DE"
                              << "de"
                              << "Deutschland"
                              << "";
    QTest::newRow("nothing") << "tr_TR"
                             << "zzz"
                             << ""
                             << "";
}

void TestSignIn::countryPickerSearch()
{
    QFETCH(QString, language);
    QFETCH(QString, search);
    QFETCH(QString, listed);
    QFETCH(QString, chosen);
    // Set before the root opens so the picker lists names in this language.
    settings().setLanguage(language);
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    QWidget *page = m_fixture->openFromWelcomeCard("registerButton");
    auto *phone = child<PhoneField>(page, "phoneField");
    SignInFixture::click(child<QAbstractButton>(phone, "countryButton"));
    // The picker is looked up under the root window, not under the page.
    auto *picker = m_fixture->root()->findChild<CountryPicker *>();
    QVERIFY(picker);
    // The picker focuses its search field on opening; the test waits for that before typing.
    QTRY_VERIFY(picker->searchField()->hasFocus());
    picker->searchField()->setText(search);

    // Read right after setText with no wait, so the list must filter as soon as the text changes.
    const QStringList shown = picker->shownNames();
    // With no match the list is empty and a placeholder label shows instead.
    if (listed.isEmpty()) {
        QVERIFY(shown.isEmpty());
        QVERIFY(picker->emptyLabel()->isVisible());
        QCOMPARE(picker->emptyLabel()->text(), QStringLiteral("Sonuç Bulunamadı"));
        return;
    }
    // On failure the message lists every name shown.
    QVERIFY2(shown.contains(listed), qPrintable(shown.join(QLatin1String(", "))));
    QVERIFY(!picker->emptyLabel()->isVisible());
    if (chosen.isEmpty())
        return;
    // Enter takes the first shown entry, so the expected country must head the list.
    QCOMPARE(shown.first(), listed);
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    QCOMPARE(phone->value().isoCode, chosen);
    // Choosing a country also closes the picker.
    QTRY_VERIFY(!m_fixture->root()->findChild<CountryPicker *>());
}
