/*
 * Photographs one employee's account page on the account fixture's ledger, once per theme. Shown
 * puts the page alone in a window of a given size and waits until it is exposed and its summary
 * has loaded. grab() then saves the window's area under a name ending in the theme's suffix. The
 * narrow view also checks that the finance card's wrapping titles are not cut off.
 */
#include "account_fixture.h"
#include "screen_capture.h"

#include "employees/desktop_employees_account.h"
#include "employees/desktop_employees_account_state.h"
#include "employees/employee_account_summary.h"
#include "employees/employee_account_summary_state.h"
#include "employees/employee_finance_card.h"
#include "shell/home/side_bar.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

// The employee's account page photographed in a virtual X server, in the dark and the light theme:
// the summary with its marked calendars (top and scrolled down), the other pages and the phone view.
class TestEmployeeAccountScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens();
};

namespace {

void grab(const QWidget *widget, const QString &name)
{
    // The widget's own rectangle is moved to screen coordinates, so only that widget's area is
    // captured.
    screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

// The page in a window of `size`, its summary loaded.
struct Shown
{
    // The window owns the page through its layout, so the page is deleted with the window when a
    // Shown leaves its scope.
    QWidget window;
    DesktopEmployeesAccount *page;

    Shown(const QString &employee, const QSize &size)
    {
        window.setGeometry(QRect(QPoint(0, 0), size));
        auto *layout = new QVBoxLayout(&window);
        // No margins, so the page fills the whole requested size.
        layout->setContentsMargins(0, 0, 0, 0);
        page = new DesktopEmployeesAccount(EmployeeAccountFixture::listed(employee));
        layout->addWidget(page);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window is not shown");
        // Only a summary has a loaded state to wait for; any other content gets just the fixed
        // pause.
        if (auto *summary = qobject_cast<EmployeeAccountSummary *>(page->pageContent()))
            if (!QTest::qWaitFor([summary] { return summary->state().isLoaded(); }, 5000))
                qWarning("the summary did not load");
        QTest::qWait(400);
    }
};

} // namespace

void TestEmployeeAccountScreens::screens()
{
    EmployeeAccountFixture fixture;
    for (const bool dark : {true, false}) {
        // Set again on each pass, so both themes are photographed on the same day.
        Clock::setNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
        const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
        // The same accent colour is used on both passes; only the dark flag changes.
        Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
        {
            // Each view lives in its own block, so its window is gone before the next one is
            // built.
            Shown shown(fixture.halil, QSize(1280, 800));
            grab(&shown.window, "employee_account_summary" + suffix);
            auto *scroll = shown.page->pageContent()->findChild<QScrollArea *>("summaryScroll");
            QVERIFY(scroll);
            // Scrolled to the bottom, where the calendars are, for the second picture.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QTest::qWait(200);
            grab(&shown.window, "employee_account_calendars" + suffix);
            shown.page->state().selectedPage().set("attendance");
            QTest::qWait(200);
            grab(&shown.window, "employee_account_movements" + suffix);
            shown.page->state().selectedPage().set("files");
            QTest::qWait(800);
            grab(&shown.window, "employee_account_files" + suffix);
        }
        {
            // The page's share of a 1280 × 720 window beside the extended side bar (the smallest
            // screen the program is used on): the finance card's titles wrap, whole.
            Shown small(fixture.halil, QSize(1280 - SideBar::kExtendedWidth, 720));
            grab(&small.window, "employee_account_summary_720" + suffix);
            auto *card = small.page->pageContent()->findChild<EmployeeFinanceCard *>();
            QVERIFY(card);
            QStringList titles;
            // Only labels that wrap and have text are checked. Each must be at least as tall as
            // the height it needs at its width, or its text would be cut.
            for (const QLabel *label : card->findChildren<QLabel *>()) {
                if (!label->wordWrap() || label->text().isEmpty())
                    continue;
                titles.append(label->text());
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
            }
            // Both titles must be among the wrapping labels. On failure, the message lists the
            // titles that were found.
            QVERIFY2(titles.contains("Toplam Kazanç") && titles.contains("Önceki Aydan Devreden"),
                     qPrintable(titles.join(", ")));
        }
        // The phone view is built while the device type is mobile. Desktop is set back afterwards,
        // so the next theme's views are desktop again.
        deviceType().set(DeviceType::mobile);
        {
            Shown phone(fixture.halil, QSize(400, 800));
            grab(&phone.window, "employee_account_phone" + suffix);
        }
        deviceType().set(DeviceType::desktop);
    }
}

CORVANA_QTEST_MAIN(test_employee_account_screens, TestEmployeeAccountScreens)
#include "account_screens.moc"
