/*
 * Renders timesheet screens into the screenshot folder, one PNG per data row named after the row's
 * tag. The time selection form is built alone inside a bare host widget, while the entry form,
 * editor and toasts come from a TalletFixture that startAt10March builds on a 1280 × 720 layer.
 * Entries are stored under employee ids before a form opens, so the grid shows taken days. Each
 * test waits for the animations to finish before it grabs the picture. English rows hold an
 * EnglishTables object for the length of the row.
 */
#include "english_tables.h"
#include "screen_capture.h"
#include "tallet_fixture.h"
#include "test_program.h"
#include "top_level_widgets.h"

#include "server/push_channel.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/controls/month_grid.h"
#include "shell/controls/toast_layer.h"
#include "shell/controls/window_host.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "tallet/tallet_add.h"
#include "tallet/tallet_day_panel.h"
#include "tallet/tallet_edit.h"
#include "tallet/time_select_form.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

// The time selection form in its three states, and the timesheet entry form and editor, dark and
// light, saved into the screenshot folder.
class TestTalletScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::load(); }
    // Drops the fixture before the clock is released and stray top-level widgets are deleted, so
    // the next row's startAt10March builds a fresh one.
    void cleanup()
    {
        m_fixture.reset();
        Clock::reset();
        deleteTopLevelWidgets();
    }

    void timeSelectForm_data()
    {
        QTest::addColumn<ShiftTemplateItem>("plan");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");

        // Normal shift only: 08:00 to 17:00 with a one-hour break at ×1.5, with the overtime
        // fields left unset.
        const ShiftTemplateItem shift{
            .wageMultiplier = 1.5, .startTime = "08:00", .endTime = "17:00", .breakTime = "01:00"};
        // Overtime only: 18:00 to 21:30 at ×1.0, with no normal times set.
        const ShiftTemplateItem overtime{.overtimeStartTime = "18:00",
                                         .overtimeMultiplier = 1.0,
                                         .overtimeEndTime = "21:30",
                                         .isOvertime = true};
        // Both parts: the normal shift plus overtime from 22:00 to 01:00, which runs past
        // midnight, at ×2.0.
        ShiftTemplateItem both = shift;
        both.overtimeStartTime = "22:00";
        both.overtimeEndTime = "01:00";
        both.overtimeMultiplier = 2.0;
        both.isOvertime = true;
        // The tag doubles as the file name; the last two rows show the same plan in the light
        // theme, once at 520 px and once at 300 px wide.
        QTest::newRow("time_form_normal_only") << shift << 520 << true;
        QTest::newRow("time_form_overtime_only") << overtime << 520 << true;
        QTest::newRow("time_form_both") << both << 520 << true;
        QTest::newRow("time_form_both_light") << both << 520 << false;
        QTest::newRow("time_form_both_narrow") << both << 300 << false;
    }

    void timeSelectForm()
    {
        QFETCH(ShiftTemplateItem, plan);
        QFETCH(int, width);
        QFETCH(bool, dark);

        // The primary colour is fixed here rather than read from the settings, so every row shares
        // it; `dark` picks the theme variant.
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        QWidget host;
        host.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(new TimeSelectForm(plan, {}, &host));
        // The height comes from heightForWidth, so the host is as tall as the form needs at the
        // row's width and the grab holds it all.
        host.resize(width, host.heightForWidth(width));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::qWait(1200); // the badge's pulse and the values' wave are over
        // The file path is the compiled-in screenshot folder plus the data tag and .png, e.g.
        // time_form_both_narrow.png.
        const QString file = QDir(QStringLiteral(CORVANA_SCREENSHOT_DIR))
                                 .filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png");
        QVERIFY(host.grab().save(file));
    }

    // The entry form with taken and ticked days (at the top and scrolled to its grid), the form of an
    // employee without a rate in his currency, and the editor, on a layer of 1280 × 720; the form and
    // the editor also in English.
    void forms_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("english");
        // Each of the four screens gets a dark and a light row, eight in all; the screen name
        // travels apart from the tag, so tallet_add_light still opens tallet_add.
        for (const char *screen : {"tallet_add", "tallet_add_days", "tallet_add_no_rate", "tallet_edit"}) {
            const QString name = QString::fromLatin1(screen);
            QTest::newRow(screen) << name << true << false;
            QTest::newRow(qPrintable(name + "_light")) << name << false << false;
        }
        // Only the filled-in form and the editor get English rows, dark and light, which makes
        // four more and twelve rows in total.
        for (const char *screen : {"tallet_add_days", "tallet_edit"}) {
            const QString name = QString::fromLatin1(screen);
            QTest::newRow(qPrintable(name + "_en")) << name << true << true;
            QTest::newRow(qPrintable(name + "_en_light")) << name << false << true;
        }
    }

    void forms()
    {
        QFETCH(QString, screen);
        QFETCH(bool, dark);
        QFETCH(bool, english);
        startAt10March(dark);
        // The English tables live until the end of the row; rows without English leave the
        // optional empty.
        std::optional<EnglishTables> tables;
        if (english)
            tables.emplace();
        if (screen == QLatin1String("tallet_edit")) {
            // The editor opens on a stored entry for employees/8 with overtime from 18:00 to 20:00
            // at ×1.5; the row fails if openEdit gives no window.
            QVERIFY(
                m_fixture->openEdit(m_fixture->storeEntry("employees/8", {{"is_overtime", true},
                                                                          {"overtime_start_time", "18:00"},
                                                                          {"overtime_end_time", "20:00"},
                                                                          {"overtime_multiplier", 1.5}})));
        } else if (screen == QLatin1String("tallet_add_no_rate")) {
            QVERIFY(m_fixture->openAdd(QStringLiteral("employees/9")));
        } else {
            // 3 March holds a normal entry and 4 March an overtime one, so both show as taken;
            // then 10, 11, 12 and 14 March are ticked and the 13th is left out.
            m_fixture->storeEntry("employees/7", {{"date", midnightMs(2025, 3, 3)}});
            m_fixture->storeEntry("employees/7", {{"date", midnightMs(2025, 3, 4)}, {"is_overtime", true}});
            TalletAdd *form = m_fixture->openAdd(QStringLiteral("employees/7"));
            QVERIFY(form);
            for (int day : {10, 11, 12, 14})
                form->addState().toggleDateSelection(QDate(2025, 3, day));
            if (screen == QLatin1String("tallet_add_days")) {
                // The short wait lets the form lay itself out, so the scroll bar's maximum is
                // current before the bar is moved to the bottom, where the grid is.
                QTest::qWait(100);
                QScrollBar *bar = form->findChild<QScrollArea *>()->verticalScrollBar();
                bar->setValue(bar->maximum());
            }
        }
        // Every branch ends with a window opened through the fixture, and the fixture's last
        // window is the one saved.
        ResizableWindow *window = m_fixture->lastWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->layer()));
        QTest::qWait(900); // the window's pop-in is over
        // The window is saved under the row's tag.
        QVERIFY(m_fixture->saveScreenshot(window, QString::fromLatin1(QTest::currentDataTag())));
    }

    // Over the entry form: the toast that tells why a day with an entry does not tick, and the one
    // that names the days another window took before a save came.
    void formToast_data()
    {
        QTest::addColumn<bool>("leftOut");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("dark");
        // Two scenes × English or not × dark or light gives eight rows; leftOut picks the scene
        // and the tag names the file.
        for (const bool leftOut : {false, true}) {
            const QString name =
                leftOut ? QStringLiteral("tallet_add_left_out") : QStringLiteral("tallet_add_taken_day");
            QTest::newRow(qPrintable(name)) << leftOut << false << true;
            QTest::newRow(qPrintable(name + "_light")) << leftOut << false << false;
            QTest::newRow(qPrintable(name + "_en")) << leftOut << true << true;
            QTest::newRow(qPrintable(name + "_en_light")) << leftOut << true << false;
        }
    }

    void formToast()
    {
        QFETCH(bool, leftOut);
        QFETCH(bool, english);
        QFETCH(bool, dark);
        startAt10March(dark);
        // 3 March holds an entry, so clicking that cell raises the taken-day toast.
        m_fixture->storeEntry("employees/7", {{"date", midnightMs(2025, 3, 3)}});
        std::optional<EnglishTables> tables;
        if (english)
            tables.emplace();
        TalletAdd *form = m_fixture->openAdd(QStringLiteral("employees/7"));
        QVERIFY(form);
        // Waits until the form state has its project before any click or save.
        QTRY_VERIFY(form->state().hasProject());
        // A local snack bar becomes the notifier for this row; the guard restores the fixture's
        // notifier and lets the held frames through on any exit from the test, a failed check
        // included.
        CustomSnackBar toasts;
        setNotifier(&toasts);
        const auto restore = qScopeGuard([this] {
            setNotifier(&m_fixture->notifier());
            // Held frames are released before holding is switched off.
            socketChannel().releaseHeldFrames();
            socketChannel().holdFrames(false);
        });
        MonthGrid *grid = form->dayPanel()->grid();
        if (leftOut) {
            for (int day : {10, 11, 12, 13})
                form->addState().toggleDateSelection(QDate(2025, 3, day));
            // From here on, socket frames are held, so the form does not learn that 11 and 12
            // March were taken until after its save has gone out.
            socketChannel().holdFrames(true);
            m_fixture->takeDays("employees/7", {QDate(2025, 3, 11), QDate(2025, 3, 12)});
            QTest::mouseClick(m_fixture->lastWindow()->findChild<CustomSaveButton *>(), Qt::LeftButton);
        } else {
            // Clicks the centre of 3 March's cell, a day with an entry, which does not tick.
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(QDate(2025, 3, 3)).center());
        }
        QWidget *layer = m_fixture->layer();
        // The toast is read from the toast layer of the window host, and exactly one is awaited.
        ToastLayer *shown = ToastLayer::forHost(WindowHost::get());
        QTRY_COMPARE(shown->toasts().size(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(shown->toasts().first()));
        // Waits for the form's loading to end, so the grid is in its final state when the picture
        // is taken.
        QTRY_VERIFY(!form->addState().isLoading());
        if (leftOut) { // the grid, with the days now taken
            QScrollBar *bar = form->findChild<QScrollArea *>()->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        QTest::qWait(900); // the window's pop-in is over
        // The layer's area is captured from the screen at its global position, so the toast, which
        // is a window of its own, appears over the form in the picture.
        screenArea(QRect(layer->mapToGlobal(QPoint(0, 0)), layer->size()),
                   QString::fromLatin1(QTest::currentDataTag()) + ".png");
        // Each shown toast is asked to close, so none carries over into the next row.
        for (ToastCard *toast : shown->toasts())
            Q_EMIT toast->closeRequested();
    }

private:
    // A fresh fixture on 10 March 2025 at noon on a layer of 1280 × 720, in the theme asked for, with
    // project P1 chosen last.
    void startAt10March(bool dark)
    {
        // Unlike timeSelectForm, this takes the colour from the settings; the last selected
        // project is set before the fixture is built.
        Clock::setNow(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
        Theme::instance().apply(QColor::fromRgba(settings().themeColor()), dark);
        settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
        m_fixture = std::make_unique<TalletFixture>(QSize(1280, 720));
        m_fixture->layer()->setAutoFillBackground(true);
    }

    // Null between rows; startAt10March fills it and cleanup drops it.
    std::unique_ptr<TalletFixture> m_fixture;
};

CORVANA_QTEST_MAIN(test_tallet_screens, TestTalletScreens)
#include "test_tallet_screens.moc"
