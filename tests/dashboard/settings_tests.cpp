/*
 * Tests the desktop settings page: company settings saved once after a typing delay, a logo
 * joining the pending save, a pending save that outlives leaving the page, signing out or
 * quitting, an emptied header removed from the record, two managers' changes kept through
 * revisions, tabs that follow roles and language, and the theme swatches. settingsWrites lists the
 * recorded "record.new" records for "settings". storedSettings reads the "settings/company"
 * document back through a given client.
 */
#include "test_dashboard.h"

#include "app/login_functions.h"
#include "dashboard/settings/company_settings_view.h"
#include "dashboard/settings/desktop_settings.h"
#include "dashboard/settings/desktop_settings_state.h"
#include "dashboard/settings/local_settings_view.h"
#include "dashboard/settings/theme_swatches.h"
#include "delaying_proxy.h"
#include "request_recorder.h"
#include "server/company_settings.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/image_crop_dialog.h"
#include "shell/controls/image_crop_view.h"
#include "shell/controls/pick_crop_and_upload_image.h"
#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/page_area.h"
#include "shell/navigator/navigator_menu.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Only the "record" part of each request is kept, in recording order.
QList<QJsonObject> settingsWrites(const RequestRecorder &recorder)
{
    QList<QJsonObject> records;
    for (const RecordedRequest &request : recorder.requests()) {
        if (request.action == u"record.new" && request.data.value("collection").toString() == u"settings")
            records.append(request.data.value("record").toObject());
    }
    return records;
}

// The company's settings document as stored, read by `client`.
QJsonObject storedSettings(TestClient &client)
{
    // An empty object when nothing matched, otherwise the first match.
    const QJsonArray found =
        client.listAll("collection.filter", {{"collection", "settings"},
                                             {"query", "(r._id == @id)"},
                                             {"vars", QJsonObject{{"id", "settings/company"}}}});
    return found.isEmpty() ? QJsonObject() : found.first().toObject();
}

} // namespace

// Signs a manager in, switches the proxy on, opens page 8 and clicks the last of its two tiles. It
// returns null when sign-in fails or page 8 is not a DesktopSettings with two tiles.
CompanySettingsView *TestDashboard::openCompanySettings()
{
    Home *home = m_fixture->signInAsManager();
    if (!home)
        return nullptr;
    m_fixture->useProxy();
    home->state()->pageController().set(8);
    auto *page = qobject_cast<DesktopSettings *>(home->pageArea()->page(8));
    if (!page || page->tiles().size() != 2)
        return nullptr;
    QTest::mouseClick(page->tiles().last(), Qt::LeftButton);
    return page->companyView();
}

void TestDashboard::companyNameSavedOnceAfterTyping()
{
    CompanySettingsView *company = openCompanySettings();
    QVERIFY(company);
    QLineEdit *name = company->nameField();
    name->setFocus();
    // Restarted after every letter, so elapsed() always measures the time since the last one.
    QElapsedTimer sinceLast;
    for (const char *letter : {"A", "B", "C"}) {
        QTest::keyClicks(name, QString::fromLatin1(letter));
        sinceLast.start();
        QTest::qWait(100);
    }
    // Everyone sees the name at once; the service after two seconds. A mark due two seconds after
    // the last letter falls due after the save's own timer and finds the save gone out, however
    // late a loaded machine runs them.
    QCOMPARE(companyData().value(QStringLiteral("companyName")).toString(), QStringLiteral("ABC"));
    std::optional<bool> pendingAtTheMark;
    // The mark's delay is the save delay minus the time already passed, floored at zero. For
    // example, 120 ms after the last letter it fires 1880 ms later. Because the page is the
    // timer's context, the lambda does not run if the page is deleted first.
    QTimer::singleShot(std::max<qint64>(0, CompanySettings::kSaveDelay.count() - sinceLast.elapsed()),
                       company,
                       [&] { pendingAtTheMark = appDebouncer().isPending(CompanySettings::kSaveTag); });
    // Waits for the first settings write. The elapsed time must be at least 1900 ms, which leaves
    // 100 ms of slack below the two-second delay.
    QTRY_VERIFY_WITH_TIMEOUT(!settingsWrites(m_fixture->recorder()).isEmpty(), 10000);
    const qint64 waited = sinceLast.elapsed();
    QVERIFY2(waited >= 1900, qPrintable(QString::number(waited)));
    // Once the mark has fired, nothing was pending under the save's tag at that moment.
    QTRY_VERIFY(pendingAtTheMark.has_value());
    QVERIFY(!*pendingAtTheMark);
    // Another 300 ms shows that the three letters produced one write holding the whole name.
    QTest::qWait(300);
    const QList<QJsonObject> writes = settingsWrites(m_fixture->recorder());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.first().value("companyName").toString(), QStringLiteral("ABC"));
}

void TestDashboard::logoJoinsThePendingSave()
{
    CompanySettingsView *company = openCompanySettings();
    QVERIFY(company);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    // A wide 800 × 200 logo. The dialog's frame has the same 1000/260 aspect as in
    // cropWheelDirections.
    QImage logo(800, 200, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QVERIFY(logo.save(path));
    setImageFileChooser([path](QWidget *) { return path; });

    // Typing the name starts the delayed save, and the logo is chosen before that save falls due.
    QTest::keyClicks(company->nameField(), QStringLiteral("Yapi"));
    QTest::mouseClick(company->logoButton(), Qt::LeftButton);
    ImageCropDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = company->window()->findChild<ImageCropDialog *>()));
    QCOMPARE(qRound(dialog->cropView()->frame().width() / dialog->cropView()->frame().height() * 260), 1000);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    // Once its upload is done, the logo's address in companyData becomes a web address.
    QTRY_VERIFY_WITH_TIMEOUT(companyData().value(QStringLiteral("logoUrl")).toString().startsWith("http"),
                             10000);
    // The logo writes nothing on its own. Within 4 seconds exactly one write carries both the
    // typed name and the logo's address.
    QVERIFY(settingsWrites(m_fixture->recorder()).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(settingsWrites(m_fixture->recorder()).size(), 1, 4000);
    const QJsonObject sent = settingsWrites(m_fixture->recorder()).first();
    QCOMPARE(sent.value("companyName").toString(), QStringLiteral("Yapi"));
    QCOMPARE(sent.value("logoUrl").toString(), companyData().value(QStringLiteral("logoUrl")).toString());
    // 2.3 seconds, longer than the save delay, pass without a second write, so the logo did not
    // schedule one of its own.
    QTest::qWait(2300);
    QCOMPARE(settingsWrites(m_fixture->recorder()).size(), 1);
    setImageFileChooser({});
}

void TestDashboard::pendingSaveOutlivesThePage_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("page left for the dashboard") << "page";
    QTest::newRow("signed out") << "sign-out";
    QTest::newRow("program window closed") << "quit";
}

void TestDashboard::pendingSaveOutlivesThePage()
{
    QFETCH(QString, ending);
    CompanySettingsView *company = openCompanySettings();
    QVERIFY(company);
    // A QPointer, so the "page" ending can see the settings view being deleted.
    QPointer<CompanySettingsView> page(company);
    // Inserting text into the header starts the delayed save.
    company->headerField()->insertPlainText(QStringLiteral("Şantiye"));
    if (ending == u"sign-out") {
        // Sign-out first asks in an alert. Confirming it sends the pending save within a second.
        LoginFunctions().logout();
        AnimatedAlertDialog *alert = nullptr;
        QTRY_VERIFY((alert = company->window()->findChild<AnimatedAlertDialog *>()));
        QTest::mouseClick(alert->confirmButton(), Qt::LeftButton);
        // Sent at once, while the session is still valid.
        QTRY_COMPARE_WITH_TIMEOUT(settingsWrites(m_fixture->recorder()).size(), 1, 1000);
    } else if (ending == u"quit") {
        // The program ends with its window, which closes once the save has been answered.
        m_fixture->root()->close();
        // Checked without waiting: the write and its stored result must both exist by the time
        // close() returns.
        QCOMPARE(settingsWrites(m_fixture->recorder()).size(), 1);
        const QJsonArray stored =
            m_fixture->managerClient().listAll("collection.list", {{"collection", "settings"}});
        QVERIFY(std::any_of(stored.cbegin(), stored.cend(), [](const QJsonValue &record) {
            return record.toObject().value("headerMarkdown").toString() == QStringLiteral("Şantiye");
        }));
    } else {
        // Going to page 0 deletes the settings view, and the pending write still arrives within 4
        // seconds.
        m_fixture->home()->state()->pageController().set(0);
        QTRY_VERIFY(!page);
        QTRY_COMPARE_WITH_TIMEOUT(settingsWrites(m_fixture->recorder()).size(), 1, 4000);
    }
    // In all three endings the first write carries the typed header.
    QCOMPARE(settingsWrites(m_fixture->recorder()).first().value("headerMarkdown").toString(),
             QStringLiteral("Şantiye"));
    // Stored: the service answers the write without an error.
    QTest::qWait(300);
    // No toast means that no error was reported for the write.
    QVERIFY(m_fixture->toastMessages().isEmpty());
}

void TestDashboard::emptiedHeaderLeavesTheRecord()
{
    CompanySettingsView *company = openCompanySettings();
    QVERIFY(company);
    // Setting the header starts one write. Clearing it starts a second write that lacks the
    // headerMarkdown key entirely, and companyData loses the key too.
    company->headerField()->setPlainText(QStringLiteral("### Başlık"));
    QTRY_COMPARE_WITH_TIMEOUT(settingsWrites(m_fixture->recorder()).size(), 1, 4000);
    company->headerField()->clear();
    QTRY_COMPARE_WITH_TIMEOUT(settingsWrites(m_fixture->recorder()).size(), 2, 4000);
    QVERIFY(!settingsWrites(m_fixture->recorder()).last().contains("headerMarkdown"));
    QVERIFY(!companyData().contains(QStringLiteral("headerMarkdown")));
    QCOMPARE(company->headerField()->toPlainText(), QString());
    // The field allows five lines before it scrolls.
    const int line = company->headerField()->fontMetrics().lineSpacing();
    // The height is at least five line spacings and stays below six plus 12 px for the frame and
    // margins.
    QVERIFY(company->headerField()->height() >= 5 * line && company->headerField()->height() < 6 * line + 12);
}

void TestDashboard::twoManagersKeepEachOthersSettings_data()
{
    QTest::addColumn<bool>("pushed");
    QTest::newRow("rename pushed while the footer is typed") << true;
    QTest::newRow("rename stored unheard before the save") << false;
}

// Two managers change different settings fields: another manager renames the company while this
// program's user types the footer. Both are kept, and both programs show both.
void TestDashboard::twoManagersKeepEachOthersSettings()
{
    QFETCH(bool, pushed);
    CompanySettingsView *company = openCompanySettings();
    QVERIFY(company);
    const QString domain = m_fixture->company().domain;
    // A second manager of the same domain with its own token. It reads the stored settings,
    // including their "_rev".
    TestClient other(m_fixture->service().url(), m_fixture->service().createUser(domain, {"manager"}).token);
    QJsonObject renamed = storedSettings(other);
    QVERIFY(renamed.contains("_rev"));
    renamed.insert("companyName", QStringLiteral("Yeni Yapı"));

    company->footerField()->insertPlainText(QStringLiteral("Teşekkürler"));
    if (pushed) {
        // Pushed row: the other manager writes normally, and the open page shows the new name
        // without this program writing anything yet.
        QVERIFY(!other.run("record.new", recordNewData("settings", renamed)).object().contains("error"));
        // The open page shows the new name at once and keeps what is being typed.
        QTRY_COMPARE(company->nameField()->text(), QStringLiteral("Yeni Yapı"));
        QCOMPARE(company->footerField()->toPlainText(), QStringLiteral("Teşekkürler"));
        QVERIFY(settingsWrites(m_fixture->recorder()).isEmpty());
    } else {
        // Stored by a write this program has not heard of: its save meets "conflict".
        renamed.insert("_rev", QStringLiteral("başka"));
        m_fixture->service().seed(domain, renamed);
    }

    // Polls the stored document for up to 8 seconds for the footer, then checks that the rename
    // was kept beside it.
    QTRY_COMPARE_WITH_TIMEOUT(storedSettings(other).value("footerMarkdown").toString(),
                              QStringLiteral("Teşekkürler"), 8000);
    QCOMPARE(storedSettings(other).value("companyName").toString(), QStringLiteral("Yeni Yapı"));
    QTRY_COMPARE(company->nameField()->text(), QStringLiteral("Yeni Yapı"));
    QCOMPARE(companyData().value("companyName").toString(), QStringLiteral("Yeni Yapı"));
    QCOMPARE(companyData().value("footerMarkdown").toString(), QStringLiteral("Teşekkürler"));
    // Each save names the revision it was made on; a refused one is made again without a word.
    const QList<QJsonObject> writes = settingsWrites(m_fixture->recorder());
    // The pushed row needs one write. The unheard row needs two, the refused one and its repeat.
    QCOMPARE(writes.size(), pushed ? 1 : 2);
    for (const QJsonObject &write : writes)
        QVERIFY(write.contains("_rev"));
    QVERIFY(m_fixture->toastMessages().isEmpty());
}

void TestDashboard::saveBeforeTheStoredSettingsKeepsThem()
{
    CompanySettingsView *company = openCompanySettings();
    QVERIFY(company);
    const QString domain = m_fixture->company().domain;
    TestClient other(m_fixture->service().url(), m_fixture->service().createUser(domain, {"manager"}).token);
    QJsonObject renamed = storedSettings(other);
    renamed.insert("companyName", QStringLiteral("Yeni Yapı"));
    // The rename is pushed and shown before the page's stored document is forgotten.
    QVERIFY(!other.run("record.new", recordNewData("settings", renamed)).object().contains("error"));
    QTRY_COMPARE(company->nameField()->text(), QStringLiteral("Yeni Yapı"));
    // As before the list load has brought the stored document.
    CompanySettings::forget();

    company->footerField()->insertPlainText(QStringLiteral("Teşekkürler"));
    QTRY_COMPARE_WITH_TIMEOUT(storedSettings(other).value("footerMarkdown").toString(),
                              QStringLiteral("Teşekkürler"), 8000);
    QCOMPARE(storedSettings(other).value("companyName").toString(), QStringLiteral("Yeni Yapı"));
    // Two writes: the first carries no "_rev" because no stored document is known, and the second
    // carries one. The stored document keeps the rename.
    const QList<QJsonObject> writes = settingsWrites(m_fixture->recorder());
    QCOMPARE(writes.size(), 2);
    QVERIFY(!writes.first().contains("_rev"));
    QVERIFY(writes.last().contains("_rev"));
    QVERIFY(m_fixture->toastMessages().isEmpty());
}

void TestDashboard::settingsTabsByRole_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<int>("tiles");
    // A sub-user with the settings key gets only the local tile. A manager, or a user with no role
    // keys at all, gets both.
    QTest::newRow("sub-user: one tile") << QStringList{"user", "menu_access_settings"} << 1;
    QTest::newRow("manager: two") << QStringList{"manager"} << 2;
    QTest::newRow("no role keys: two") << QStringList{} << 2;
}

void TestDashboard::settingsTabsByRole()
{
    QFETCH(QStringList, roles);
    QFETCH(int, tiles);
    setUserRoles(roles);
    DesktopSettings page;
    page.resize(1100, 700);
    page.show();
    QCOMPARE(page.tiles().size(), tiles);
    // The first tile starts selected with the local title.
    QCOMPARE(page.tiles().first()->isSelected(), true);
    QCOMPARE(page.shownTitle(), QStringLiteral("Yerel Ayarlar"));
    // On a one-tile page, selecting the company tab falls back to the local one, and no company
    // view exists.
    page.state().selectedTab.set(DesktopSettingsState::kCompany);
    QCOMPARE(page.state().selectedTab.value(),
             tiles == 1 ? DesktopSettingsState::kLocal : DesktopSettingsState::kCompany);
    QCOMPARE(page.companyView() != nullptr, tiles == 2);
    if (tiles == 2)
        QCOMPARE(page.shownTitle(), QStringLiteral("Firma Ayarları"));

    // The tabs and the title follow a change of language at once.
    settings().setLanguage(QStringLiteral("en_US"));
    lang().replaceAll({{"L578", "Local Settings"}, {"L159", "Company Settings"}});
    QCOMPARE(page.tiles().first()->accessibleName(), QStringLiteral("Local Settings"));
    if (tiles == 2) {
        QCOMPARE(page.tiles().last()->accessibleName(), QStringLiteral("Company Settings"));
        QCOMPARE(page.shownTitle(), QStringLiteral("Company Settings"));
    }
    settings().setLanguage(QStringLiteral("tr_TR"));
    lang().replaceAll({});
    QCOMPARE(page.tiles().first()->accessibleName(), QStringLiteral("Yerel Ayarlar"));
    setUserRoles({});
}

void TestDashboard::themeSwatchMarksAndStores()
{
    // The program window applies the theme of the settings.
    QVERIFY(m_fixture->openRoot());
    setUserRoles({});
    settings().setThemeColor(0xff4caf50);
    // A plain shown widget whose Highlight colour reveals a palette change.
    QWidget open;
    open.show();
    const QColor before = open.palette().color(QPalette::Highlight);
    DesktopSettings page;
    page.resize(1100, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ThemeSwatches *swatches = page.localView()->swatches();
    QCOMPARE(swatches->swatches().size(), 14);
    // The starting colour marks swatch 11 of 14. Clicking swatch 12 marks it and stores its colour
    // as a "0x"-prefixed hex string. The palette may update later, hence the retry.
    QCOMPARE(swatches->markedIndex(), 11);
    QTest::mouseClick(swatches->swatches().at(12), Qt::LeftButton);
    QCOMPARE(swatches->markedIndex(), 12);
    QCOMPARE(applicationSettings().value(QStringLiteral("themeColor")).toString(),
             QStringLiteral("0xff009688"));
    QTRY_VERIFY(open.palette().color(QPalette::Highlight) != before);
    // The default colour is none of the swatches.
    settings().setThemeColor(
        ApplicationSettings::initialValues().value("themeColor").toString().mid(2).toUInt(nullptr, 16));
    DesktopSettings fresh;
    QCOMPARE(fresh.localView()->swatches()->markedIndex(), -1);
}
