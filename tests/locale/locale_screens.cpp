/*
 * Runs the app's language tables through a signed-in program. initTestCase reads the key list that
 * maps each Turkish default text to its keys, signs in as a manager and creates one employee for
 * the forms. Each test then picks a language with choose, opens pages or windows, and asks look or
 * untranslated what is cut, elided or left in Turkish. TextWalk reads the widgets, and look adds a
 * screenshot per screen and language. switchReachesTheOpenHomeFrame and errorTexts end by choosing
 * tr_TR again, and cleanup closes every MDI window so the next test starts from the bare home
 * frame.
 */
#include "text_walk.h"

#include "accounts/ledger_add.h"
#include "app/login/welcome_card.h"
#include "dashboard/settings/desktop_settings.h"
#include "employee_widgets/employee_add.h"
#include "employees/employee_login_settings.h"
#include "records/employee_model.h"
#include "server/request_report.h"
#include "shell/controls/date_field.h"
#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/page_area.h"
#include "shell/home/side_bar.h"
#include "shell/home/side_bar_entry.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/navigator/elided_label.h"
#include "shell/navigator/navigator_menu.h"
#include "sign_in_fixture.h"
#include "test_client.h"
#include "test_program.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The shipped language tables on the signed-in program: a switch of language reaches the open home
// frame at once, and in each language the screens show every label, button, tab and tile whole.
// Pictures of each screen in each language go into the screenshot folder.
class TestLocaleScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void walkFindsCutAndElidedTexts();
    void switchReachesTheOpenHomeFrame();
    void errorTexts();
    void screensShowTheirTextsWhole_data();
    void screensShowTheirTextsWhole();

private:
    // Chooses the language as the selector does and waits until its table is the loaded one.
    void choose(const QString &code);
    void showPage(int index);
    ResizableWindow *lastWindow() const;
    void closeWindows();
    // The faults of the texts below widget, each led by the screen's name; saves its picture.
    QStringList look(QWidget *widget, const QString &screen, const QString &code);
    // The Turkish texts below widget that the table of code renders otherwise.
    QStringList untranslated(const QWidget *widget, const QString &code) const;

    std::unique_ptr<SignInFixture> m_fixture;
    Home *m_home = nullptr;
    std::shared_ptr<EmployeeModel> m_employee;
    QHash<QString, QStringList> m_keysOfDefault; // Turkish default -> its keys
};

namespace {

// Reads the table for a language code as one JSON object of key to text. A missing or unreadable
// file yields an empty object, so lookups in it return empty values and untranslated reports
// nothing for that code.
QJsonObject table(const QString &code)
{
    QFile file(AppLocale::tableFolder() + QStringLiteral("/%1.json").arg(code));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Undoes the escapes of a cell of the key list. Backslash n, t and r become newline, tab and
// carriage return, any other escaped character stands for itself, and a backslash at the very end
// is kept. For example the four-character cell a\nb becomes a, a newline and b.
QString unescapeCell(const QString &cell)
{
    QString text;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] != u'\\' || i + 1 == cell.size()) {
            text += cell[i];
            continue;
        }
        const QChar next = cell[++i];
        text += next == u'n'   ? QChar(u'\n')
                : next == u't' ? QChar(u'\t')
                : next == u'r' ? QChar(u'\r')
                               : next;
    }
    return text;
}

} // namespace

void TestLocaleScreens::initTestCase()
{
    // Tables are read from the source tree, so the program and table() see the same JSON files;
    // screenshots land in a folder made here if absent.
    AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    QFile list(QStringLiteral(CORVANA_SOURCE_DIR "/scripts/locale_keys.tsv"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // Each row is a key, a tab and an escaped Turkish default. Comment rows starting with #, the
    // row whose first cell is L, and rows with fewer than two cells, such as a trailing empty
    // line, are skipped. One default can map to several keys, hence the list.
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QStringList cells = QString::fromUtf8(line).split(u'\t');
        if (cells.size() >= 2 && !cells[0].startsWith(u'#') && cells[0] != u"L")
            m_keysOfDefault[unescapeCell(cells[1])].append(cells[0]);
    }

    m_fixture = std::make_unique<SignInFixture>();
    m_home = m_fixture->signInAsManager();
    QVERIFY(m_home);
    // A fixed 1280 by 800 root gives every language the same room for the fit checks and
    // screenshots.
    m_fixture->root()->resize(1280, 800);
    // The employee is created through the service and only counts once the program's employee list
    // holds it. The wait polls that list for the new id and keeps the matching shared model for
    // EmployeeLoginSettings.
    TestClient client(m_fixture->service().url(), m_fixture->company().token);
    const QString id =
        client
            .run(QStringLiteral("record.new"),
                 {{"collection", "employees"}, {"record", QJsonObject{{"name", "ayşe yılmaz"}}}})
            .object()
            .value("_id")
            .toString();
    QVERIFY(QTest::qWaitFor([&] {
        for (const auto &employee : employeeList().value())
            if (employee->id == id)
                m_employee = employee;
        return m_employee != nullptr;
    }));
}

void TestLocaleScreens::cleanupTestCase()
{
    // Leaves the program in Turkish before the fixture is torn down, since
    // screensShowTheirTextsWhole ends in whatever language its last row picked.
    choose(QStringLiteral("tr_TR"));
    m_fixture.reset();
}

void TestLocaleScreens::cleanup()
{
    closeWindows();
}

void TestLocaleScreens::choose(const QString &code)
{
    // The probe is the text that key L42 must give once the table of code is loaded; Turkish needs
    // no table and uses the default itself. Waiting on the text covers a switch that lands after
    // selectLanguage returns. The stored setting must then hold the code too, and the short wait
    // lets widgets react.
    const QString probe = code == u"tr_TR" ? QStringLiteral("Ayarlar") : table(code).value("L42").toString();
    AppLocale::selectLanguage(code);
    QTRY_COMPARE(AppLocale().getLang(QStringLiteral("Ayarlar"), QStringLiteral("L42")), probe);
    QCOMPARE(settings().language(), code);
    QTest::qWait(50);
}

void TestLocaleScreens::showPage(int index)
{
    // Switches through the home state, then waits for the page area to follow and for the page to
    // exist and be visible; the null check covers a page not made yet.
    m_home->state()->pageController().set(index);
    QTRY_COMPARE(m_home->pageArea()->currentIndex(), index);
    QTRY_VERIFY(m_home->pageArea()->page(index) && m_home->pageArea()->page(index)->isVisible());
}

ResizableWindow *TestLocaleScreens::lastWindow() const
{
    // The list's last window, taken here as the newest, or null when none is open.
    const QList<ResizableWindow *> &windows = mdiController().windows();
    return windows.isEmpty() ? nullptr : windows.last();
}

void TestLocaleScreens::closeWindows()
{
    // Iterates a copy, since closing a window changes the controller's list. Closing may finish
    // later, hence the wait for the list to empty.
    const QList<ResizableWindow *> open = mdiController().windows();
    for (ResizableWindow *window : open)
        mdiController().closeWindow(window->key());
    QTRY_VERIFY(mdiController().windows().isEmpty());
}

QStringList TestLocaleScreens::look(QWidget *widget, const QString &screen, const QString &code)
{
    QTest::qWait(600); // windows and cards have appeared
    // The picture is named locale_<code>_<screen>.png, so each language row writes only its own
    // pictures.
    widget->grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/locale_%1_%2.png").arg(code, screen));
    QStringList found;
    for (const QString &fault : TextWalk::faults(widget))
        found.append(screen + QStringLiteral(": ") + fault);
    for (const QString &text : untranslated(widget, code))
        found.append(screen + QStringLiteral(": \"") + text + QStringLiteral("\" is still Turkish"));
    return found;
}

QStringList TestLocaleScreens::untranslated(const QWidget *widget, const QString &code) const
{
    // Turkish is the default itself, so nothing can be left untranslated.
    if (code == u"tr_TR")
        return {};
    // A shown text counts only if it is no value of this table and is the Turkish default of at
    // least one key this table has. Turkish text with no key in the list, or whose keys the table
    // lacks, is not reported. Example: in de_DE a label reading Ayarlar is no German value; if the
    // list maps it to L42 and the German table has L42, it is reported once, however many widgets
    // show it.
    const QJsonObject texts = table(code);
    QSet<QString> values;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        values.insert(it.value().toString());
    QStringList found;
    for (const TextWalk::Shown &shown : TextWalk::shownTexts(widget)) {
        // Skipping table values keeps a word that reads the same in both languages from being
        // reported.
        if (values.contains(shown.text) || found.contains(shown.text))
            continue;
        for (const QString &key : m_keysOfDefault.value(shown.text)) {
            if (texts.contains(key)) {
                found.append(shown.text);
                break;
            }
        }
    }
    return found;
}

void TestLocaleScreens::walkFindsCutAndElidedTexts()
{
    // One window with a known outcome for each case TextWalk tells apart. The expected list
    // follows the order in which the widgets were created, since the walk follows findChildren.
    QWidget box;
    auto *column = new QVBoxLayout(&box);
    const QString text = QStringLiteral("Stundenzettel schreiben");
    auto *fitting = new QLabel(QStringLiteral("Einstellungen"), &box);
    auto *cut = new QLabel(text, &box);
    // Six pixels short of its size hint is beyond labelFault's one pixel of slack, so it must be
    // reported as cut.
    cut->setFixedWidth(cut->sizeHint().width() - 6);
    auto *wrapped = new QLabel(text + u' ' + text + u' ' + text, &box);
    wrapped->setWordWrap(true);
    // Three copies at 120 pixels wide need several lines but get the height of one, so the
    // word-wrap check reports them.
    wrapped->setFixedSize(120, wrapped->fontMetrics().height());
    auto *button = new QPushButton(text, &box);
    // At half its hinted width the button is well past buttonFault's one pixel of slack.
    button->setFixedWidth(button->sizeHint().width() / 2);
    auto *elided = new ElidedLabel(text, &box);
    // Forty pixels cannot hold the text, so its shown text differs and it counts as elided, not
    // cut.
    elided->setFixedWidth(40);
    // An empty date field's hint: whole in a wide field, cut where its calendar button takes the
    // room the hint alone would fit in.
    auto *roomyDate = new DateField(&box);
    roomyDate->setFixedWidth(400);
    auto *narrowDate = new DateField(&box);
    narrowDate->setFixedWidth(narrowDate->fontMetrics().horizontalAdvance(narrowDate->placeholderText()) +
                              24);
    for (QWidget *widget :
         {static_cast<QWidget *>(fitting), static_cast<QWidget *>(cut), static_cast<QWidget *>(wrapped),
          static_cast<QWidget *>(button), static_cast<QWidget *>(elided), static_cast<QWidget *>(roomyDate),
          static_cast<QWidget *>(narrowDate)})
        column->addWidget(widget);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QStringList found = TextWalk::faults(&box);
    // The fitting label and the wide date field must be absent. A fault is named by its widget's
    // class, so the narrow field shows as DateField with its hint text.
    QCOMPARE(found, (QStringList{QStringLiteral("QLabel \"%1\": cut").arg(text),
                                 QStringLiteral("QLabel \"%1 %1 %1\": cut").arg(text),
                                 QStringLiteral("QPushButton \"%1\": cut").arg(text),
                                 QStringLiteral("ElidedLabel \"%1\": elided").arg(text),
                                 QStringLiteral("DateField \"Tarih seçilmedi\": cut")}));
    // Passing the texts as allowed removes every one of these faults, the elided label's included,
    // since allowed matches on the text alone.
    QCOMPARE(TextWalk::faults(&box, {text, wrapped->text(), narrowDate->placeholderText()}), QStringList());
}

void TestLocaleScreens::switchReachesTheOpenHomeFrame()
{
    // Every page made once in Turkish, and the employee forms open over the frame.
    choose(QStringLiteral("tr_TR"));
    // Counting down leaves page 0 on screen. The employee forms then stay open, so the switch to
    // German must reach windows made before it as well as the sidebar entry read below.
    for (int page = 8; page >= 0; --page)
        showPage(page);
    EmployeeAdd::open();
    QTRY_VERIFY(lastWindow() && lastWindow()->isVisible());
    EmployeeLoginSettings::open(m_employee, {});
    QTRY_VERIFY(lastWindow() && lastWindow()->isVisible());
    // The same entry pointer is read after each switch, so the entry must be relabelled in place
    // rather than replaced.
    const SideBarEntry *settingsEntry = m_home->sideBar()->entries().last();
    QCOMPARE(settingsEntry->item().label, QStringLiteral("Ayarlar"));

    choose(QStringLiteral("de_DE"));
    QCOMPARE(settingsEntry->item().label, QStringLiteral("Einstellungen"));
    // The first check runs with both forms open over the frame. After closing them each page is
    // shown again and checked in German, each leftover prefixed with its page.
    QStringList stale = untranslated(m_fixture->root(), QStringLiteral("de_DE"));
    closeWindows();
    for (int page = 0; page <= 8; ++page) {
        showPage(page);
        for (const QString &text : untranslated(m_fixture->root(), QStringLiteral("de_DE")))
            stale.append(QStringLiteral("page %1: \"%2\"").arg(page).arg(text));
    }
    // All leftovers are reported at once, one per line.
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(u'\n')));

    choose(QStringLiteral("tr_TR"));
    QCOMPARE(settingsEntry->item().label, QStringLiteral("Ayarlar"));
}

void TestLocaleScreens::errorTexts()
{
    // English, so a known code's text differs from the Turkish message after the bar.
    choose(QStringLiteral("en_US"));
    // Replies are a code, a bar and a Turkish message. An unknown code must come out unchanged,
    // bar and all, while too_many_attempts must show the English table's text for that key.
    const QString unknown = QStringLiteral("no_such_code|Beklenmeyen bir durum oluştu");
    RequestReport::showErrorReply(unknown);
    RequestReport::showErrorReply(QStringLiteral("too_many_attempts|Çok fazla deneme"));
    // Each reply gives one toast; waiting for two covers toasts shown after the calls return.
    QTRY_COMPARE(m_fixture->toastMessages().size(), 2);
    QVERIFY(m_fixture->toastMessages().contains(unknown));
    QVERIFY(m_fixture->toastMessages().contains(
        table(QStringLiteral("en_US")).value("too_many_attempts").toString()));
    choose(QStringLiteral("tr_TR"));
}

void TestLocaleScreens::screensShowTheirTextsWhole_data()
{
    QTest::addColumn<QString>("code");
    // One row per language AppLocale offers, named by its code.
    for (const AppLocale::Language &language : AppLocale::languages())
        QTest::newRow(qPrintable(language.code)) << language.code;
}

void TestLocaleScreens::screensShowTheirTextsWhole()
{
    QFETCH(QString, code);
    choose(code);
    QWidget *root = m_fixture->root();
    QStringList faults;

    showPage(0);
    // The sidebar must be extended, showing its labels, when the dashboard is checked.
    QCOMPARE(m_home->sideBar()->width(), SideBar::kExtendedWidth);
    faults += look(root, QStringLiteral("dashboard"), code);

    showPage(8);
    auto *settingsPage = qobject_cast<DesktopSettings *>(m_home->pageArea()->page(8));
    QVERIFY(settingsPage);
    // The first two tiles of the settings page bring up the screens checked as settings_local and
    // settings_company.
    QTest::mouseClick(settingsPage->tiles().at(0), Qt::LeftButton);
    faults += look(root, QStringLiteral("settings_local"), code);
    QTest::mouseClick(settingsPage->tiles().at(1), Qt::LeftButton);
    faults += look(root, QStringLiteral("settings_company"), code);
    // Back to the dashboard, so the forms below open over the same page in every row.
    showPage(0);

    // Its date fields, half the form wide, show their hint whole; in both themes.
    EmployeeAdd::open();
    QTRY_VERIFY(lastWindow() && lastWindow()->isVisible());
    faults += look(lastWindow(), QStringLiteral("employee_form"), code);
    // The theme is flipped for one look and flipped back, leaving the stored setting as found.
    settings().setIsDarkMode(!settings().isDarkMode());
    faults += look(lastWindow(), QStringLiteral("employee_form_other_theme"), code);
    settings().setIsDarkMode(!settings().isDarkMode());
    closeWindows();

    EmployeeLoginSettings::open(m_employee, {});
    QTRY_VERIFY(lastWindow() && lastWindow()->isVisible());
    faults += look(lastWindow(), QStringLiteral("login_settings"), code);
    closeWindows();

    // The title goes through AppLocale with key L188, so the form opens with the chosen language's
    // title.
    LedgerAdd::open(QStringLiteral("accounts/main"), QString(), true, SourceListType::accounts,
                    SourceListType::accounts,
                    AppLocale().getLang(QStringLiteral("Gider Ekle"), QStringLiteral("L188")));
    QTRY_VERIFY(lastWindow() && lastWindow()->isVisible());
    faults += look(lastWindow(), QStringLiteral("ledger_form"), code);
    closeWindows();

    // A welcome card on its own, fixed at its designed width, with a callback that does nothing.
    WelcomeCard card([](int) {});
    card.setFixedWidth(WelcomeCard::kWidth);
    card.adjustSize();
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QTest::qWait(1500); // the parts appear one after another
    faults += look(&card, QStringLiteral("welcome_card"), code);

    // Every screen is looked at before failing, so one run lists all faults of a language.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

CORVANA_QTEST_MAIN(test_locale_screens, TestLocaleScreens)
#include "locale_screens.moc"
