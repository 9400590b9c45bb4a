/*
 * Drives the employee statement download dialog end to end with the clock pinned to mid-March
 * 2024, covering its default period and currency, the date pickers' limits, language switching, a
 * refused request and the busy state. Each test opens the dialog on m_host through
 * EmployeeStatementDownloadDialog::show and holds it in a QPointer, so the dialog closing shows up
 * as the pointer turning null. The tests then steer it through its tiles and buttons and through
 * the pickers it parents to the host. StatementFixture supplies the seeded service, the fetch
 * function and the list of queries it was asked for. Its proxy lets a reply be held back.
 */
#include "test_reports.h"

#include "../server/recording_notifier.h"
#include "statement_fixture.h"

#include "reports/employee_statement_download_dialog.h"
#include "reports/pdf_preview_view.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/progress_spinner.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Set through Clock::setNow so that the dialog's default period is 1 to 31 March 2024; the
// expected tile texts and queries below depend on this month.
const QDateTime kMidMarch(QDate(2024, 3, 15), QTime(10, 30));

// The date picker the dialog opened last, or null.
DatePickerDialog *openPicker(QWidget *host)
{
    // Pickers are looked up among the host's descendants rather than kept, since the dialog
    // creates one per tile click; the last in child order is taken as the newest, and an earlier
    // hidden one may still be listed.
    const QList<DatePickerDialog *> pickers = host->findChildren<DatePickerDialog *>();
    return pickers.isEmpty() ? nullptr : pickers.last();
}

// Opens the tile's picker, selects the day and confirms it, then waits until no picker is visible
// so the next step sees the tile's new text; a picker that stays alive but hidden also ends the
// wait.
void pick(QWidget *host, QPushButton *tile, const QDate &day)
{
    tile->click();
    DatePickerDialog *picker = openPicker(host);
    QVERIFY(picker);
    picker->calendar()->setSelectedDate(day);
    picker->pick();
    QTRY_VERIFY(!openPicker(host) || !openPicker(host)->isVisible());
}

} // namespace

// Each row sets the language setting and gives the tile texts and period text expected for March
// 2024 in that locale; the period's currency stays TRY because the seeded employee's default
// currency is TRY.
void TestReports::dialogStartsOnCurrentMonth_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("period");
    QTest::newRow("Turkish") << "tr_TR"
                             << "01.03.2024"
                             << "31.03.2024"
                             << "1 Mart 2024 - 31 Mart 2024 (TRY)";
    QTest::newRow("English") << "en_US"
                             << "3/1/2024"
                             << "3/31/2024"
                             << "March 1, 2024 - March 31, 2024 (TRY)";
}

void TestReports::dialogStartsOnCurrentMonth()
{
    QFETCH(QString, language);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, period);
    StatementFixture fixture;
    // The language is set before the dialog opens so its texts are built in that locale.
    applicationSettings().insert(QStringLiteral("language"), language);
    // One entry on 1 March gives the PDF at least one record to render.
    fixture.bookEntry(1200, "TRY", QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    Clock::setNow(kMidMarch);

    QPointer<EmployeeStatementDownloadDialog> dialog =
        EmployeeStatementDownloadDialog::show(m_host.get(), fixture.employee(), fixture.fetch());
    QVERIFY(dialog);
    QCOMPARE(dialog->card()->width(), EmployeeStatementDownloadDialog::kWidth);
    QCOMPARE(dialog->startTile()->text(), start);
    QCOMPARE(dialog->endTile()->text(), end);
    QStringList currencies;
    for (int i = 0; i < dialog->currencyBox()->count(); ++i)
        currencies.append(dialog->currencyBox()->itemText(i));
    // The list order is fixed; index 3 is the PLN that pickersKeepStartBeforeEnd selects by
    // position.
    QCOMPARE(currencies, (QStringList{"TRY ₺", "USD $", "EUR €", "PLN zł", "AZN ₼"}));
    QCOMPARE(dialog->currencyBox()->currentText(), QStringLiteral("TRY ₺"));
    QCOMPARE(dialog->state().periodText(), period);

    // The end picker reaches to the first day of the next year.
    dialog->endTile()->click();
    DatePickerDialog *picker = openPicker(m_host.get());
    QVERIFY(picker);
    // The lower limit is the start tile's date, so an end before the start cannot be picked.
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2024, 3, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2025, 1, 1));
    QCOMPARE(picker->calendar()->selectedDate(), QDate(2024, 3, 31));
    // Cancelling must leave the end tile's text as it was.
    picker->cancelButton()->click();
    QCOMPARE(dialog->endTile()->text(), end);

    // The query covers the last day whole; the records go to the preview and the dialog closes.
    dialog->pdfButton()->click();
    // The QPointer turns null once the dialog is destroyed after handing the records over; the
    // long timeout covers the round trip through the proxy to the service.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
    // Exactly one query reaches the fixture, so the click started a single fetch.
    QCOMPARE(fixture.queries().size(), 1);
    QCOMPARE(fixture.queries().first().startDate, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QCOMPARE(fixture.queries().first().endDate, QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    QCOMPARE(fixture.queries().first().currency, QStringLiteral("TRY"));
    PdfPreviewView *view = m_host->findChild<PdfPreviewView *>();
    QVERIFY(view);
    // The preview's file name is built from the employee name the service holds, followed by the
    // statement title.
    QCOMPARE(view->fileName(), QStringLiteral("Ali Veli - Hesap Dökümü.pdf"));
    // The PDF is generated asynchronously, so the view is polled until it reports its pages.
    QTRY_COMPARE_WITH_TIMEOUT(view->content(), PdfPreviewView::Content::Pages, 10000);
}

// No fixture here: the employee is built in memory with EUR as its default currency and an empty
// fetch, since nothing is downloaded; the dialog must still start on that currency.
void TestReports::pickersKeepStartBeforeEnd()
{
    Clock::setNow(kMidMarch);
    EmployeeModel employee;
    employee.id = StatementFixture::kEmployeeId;
    employee.defaultCurrency = QStringLiteral("EUR");
    QPointer<EmployeeStatementDownloadDialog> dialog =
        EmployeeStatementDownloadDialog::show(m_host.get(), employee, {});
    QVERIFY(dialog);
    QCOMPARE(dialog->currencyBox()->currentText(), QStringLiteral("EUR €"));

    dialog->startTile()->click();
    DatePickerDialog *picker = openPicker(m_host.get());
    QVERIFY(picker);
    // The start picker spans 1 January 2000 up to the current end date, so the start can never
    // pass the end.
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2024, 3, 31));
    picker->cancelButton()->click();

    // One day: from its midnight to the next.
    pick(m_host.get(), dialog->startTile(), QDate(2024, 3, 10));
    pick(m_host.get(), dialog->endTile(), QDate(2024, 3, 10));
    // Dotted dates here, and the month name Mart in the period text below, show the Turkish
    // formatting in effect before the language switch.
    QCOMPARE(dialog->startTile()->text(), QStringLiteral("10.03.2024"));
    QCOMPARE(dialog->endTile()->text(), QStringLiteral("10.03.2024"));
    const StatementQuery query = dialog->state().query();
    QCOMPARE(query.startDate, QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    QCOMPARE(query.endDate, QDateTime(QDate(2024, 3, 11), QTime(0, 0)));
    QCOMPARE(query.currency, QStringLiteral("EUR"));

    dialog->currencyBox()->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, which Qt raises only on user interaction, so
    // the signal is emitted by hand to reach the dialog's handler.
    Q_EMIT dialog->currencyBox()->activated(3);
    QCOMPARE(dialog->state().query().currency, QStringLiteral("PLN"));
    QCOMPARE(dialog->state().periodText(), QStringLiteral("10 Mart 2024 - 10 Mart 2024 (PLN)"));

    // The texts follow a change of language.
    AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
    AppLocale::selectLanguage(QStringLiteral("en_US"));
    AppLocale::setTableFolder({});
    QStringList labels;
    // Labels are gathered from the whole card so the check does not depend on which label holds
    // which text; the joined list is printed on failure.
    for (const QLabel *label : dialog->card()->findChildren<QLabel *>())
        labels.append(label->text());
    QVERIFY2(labels.contains("Get Account Statement"), qPrintable(labels.join(" | ")));
    QVERIFY(labels.contains("You can download the account transactions in PDF or Excel format."));
    QVERIFY(labels.contains("Currency"));
    QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Close"));
    QCOMPARE(dialog->startTile()->text(), QStringLiteral("3/10/2024"));
    // Switching back to tr_TR restores the Turkish close text, so the update works in both
    // directions.
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Kapat"));

    // Escape closes it like the close button.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
}

// A refused request must leave the dialog open, idle and unchanged, report one error through the
// notifier and write no file.
void TestReports::failedFetchKeepsDialog()
{
    // Collects the errors the program reports; exactly one is expected.
    RecordingNotifier notifier;
    StatementFixture fixture;
    Clock::setNow(kMidMarch);
    QPointer<EmployeeStatementDownloadDialog> dialog =
        EmployeeStatementDownloadDialog::show(m_host.get(), fixture.employee(), fixture.fetch());
    QVERIFY(dialog);
    // A different start date is picked first so the user's choice can be seen to survive the
    // failure.
    pick(m_host.get(), dialog->startTile(), QDate(2024, 3, 5));
    // The service keeps running; only the request is refused.
    setSessionToken(QStringLiteral("bozuk.jeton.imza"));

    dialog->excelButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(notifier.errors.size(), 1, 10000);
    // busy may clear after the error is reported, so it is polled before the immediate checks
    // below.
    QTRY_VERIFY(!dialog->state().busy.value());
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->state().busy.value());
    // Both download buttons must be enabled again so the user can retry.
    QVERIFY(dialog->excelButton()->isEnabled() && dialog->pdfButton()->isEnabled());
    QCOMPARE(dialog->startTile()->text(), QStringLiteral("05.03.2024"));
    QVERIFY(downloadedFiles().isEmpty());
}

// The proxy holds every collection.filter reply, which keeps the dialog busy while it is clicked.
// The reply is released only after the dialog is gone.
void TestReports::busyDialogIgnoresInputAndClosesOutside()
{
    StatementFixture fixture;
    fixture.bookEntry(1200, "TRY", QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    Clock::setNow(kMidMarch);
    fixture.proxy().holdAction(QStringLiteral("collection.filter"));
    QPointer<EmployeeStatementDownloadDialog> dialog =
        EmployeeStatementDownloadDialog::show(m_host.get(), fixture.employee(), fixture.fetch());
    QVERIFY(dialog);

    dialog->pdfButton()->click();
    // Waiting for the held request shows the fetch reached the proxy before busy is checked.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.proxy().heldCount(), 1, 10000);
    QVERIFY(dialog->state().busy.value());
    QVERIFY(dialog->spinner()->isVisible());
    // Every input, the close button included, must be disabled while busy.
    for (QWidget *control :
         {static_cast<QWidget *>(dialog->startTile()), static_cast<QWidget *>(dialog->endTile()),
          static_cast<QWidget *>(dialog->currencyBox()), static_cast<QWidget *>(dialog->excelButton()),
          static_cast<QWidget *>(dialog->pdfButton()), static_cast<QWidget *>(dialog->closeButton())})
        QVERIFY(!control->isEnabled());
    // Mouse clicks go through event delivery, which disabled widgets ignore, so neither a picker
    // opens nor a second query is sent.
    QTest::mouseClick(dialog->startTile(), Qt::LeftButton);
    QTest::mouseClick(dialog->excelButton(), Qt::LeftButton);
    QVERIFY(!openPicker(m_host.get()));
    QCOMPARE(fixture.queries().size(), 1);
    // A click on the card does not close it; one outside does.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->card()->geometry().center());
    QVERIFY(dialog && dialog->isVisible());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!dialog);

    // The late reply produces nothing.
    fixture.proxy().releaseAll();
    // The wait gives the released reply time to arrive and be handled; with the dialog destroyed,
    // it must open no preview, raise no toast and save no file.
    QTest::qWait(500);
    QVERIFY(!m_host->findChild<PdfPreviewView *>());
    QVERIFY(ToastLayer::forHost(m_host.get())->toasts().isEmpty());
    QVERIFY(downloadedFiles().isEmpty());
}
