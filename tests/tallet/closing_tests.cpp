#include "tallet_fixture.h"
#include "test_tallet_forms.h"
#include "unsaved_input_check.h"

#include "shell/controls/custom_save_button.h"
#include "shell/controls/month_grid.h"
#include "tallet/tallet_add.h"
#include "tallet/tallet_day_panel.h"
#include "tallet/tallet_edit.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QPlainTextEdit>
#include <QTest>

void TestTalletForms::closingAsksBeforeDroppingInput_data()
{
    QTest::addColumn<bool>("editing");  // a stored entry, else a new one
    QTest::addColumn<QString>("typed"); // the description typed, if any
    QTest::addColumn<bool>("tickDay");  // a day ticked on the new entry's month
    QTest::addColumn<bool>("save");     // the new entries saved before the close
    QTest::addColumn<bool>("escape");   // closed with Escape, else with the close button
    QTest::newRow("new, nothing typed") << false << QString() << false << false << false;
    QTest::newRow("new, typed") << false << QStringLiteral("beton") << false << false << false;
    QTest::newRow("new, a day ticked, Escape") << false << QString() << true << false << true;
    // The window stays open after a save, with what was saved.
    QTest::newRow("new, typed, ticked and saved")
        << false << QStringLiteral("beton") << true << true << false;
    QTest::newRow("edited, nothing typed, Escape") << true << QString() << false << false << true;
    QTest::newRow("edited, typed") << true << QStringLiteral("beton") << false << false << false;
}

// The forms start with the last selected project (and the editor with the entry's own): neither
// counts as input.
void TestTalletForms::closingAsksBeforeDroppingInput()
{
    QFETCH(bool, editing);
    QFETCH(QString, typed);
    QFETCH(bool, tickDay);
    QFETCH(bool, save);
    QFETCH(bool, escape);
    settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    QWidget *form = nullptr;
    if (editing) {
        form = fixture.openEdit(fixture.storeEntry("employees/8", {{"description", "döküm"}}));
    } else {
        TalletAdd *add = fixture.openAdd(QStringLiteral("employees/7"));
        form = add;
        QVERIFY(add);
        QTRY_COMPARE(add->state().item().projectLinkId.toString(), QStringLiteral("projects/P1"));
        if (tickDay) {
            MonthGrid *grid = add->dayPanel()->grid();
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(QDate(2025, 3, 5)).center());
            QCOMPARE(add->addState().selectedDays().size(), 1);
        }
    }
    QVERIFY(form);
    QTest::qWait(0); // the preselected project's report lands after the current event
    auto *description = form->findChild<QPlainTextEdit *>(QStringLiteral("description"));
    QVERIFY(description);
    const QString text = description->toPlainText() + typed;
    if (!typed.isEmpty()) {
        description->moveCursor(QTextCursor::End);
        QTest::keyClicks(description, typed);
    }
    if (save) {
        QTest::mouseClick(fixture.lastWindow()->findChild<CustomSaveButton *>(), Qt::LeftButton);
        QTRY_COMPARE(fixture.notifier().successes.size(), 1);
    }
    UnsavedInputCheck::check(fixture.lastWindow(), escape, (!typed.isEmpty() || tickDay) && !save,
                             [&] { QCOMPARE(description->toPlainText(), text); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fixture.requests(QStringLiteral("record.new")).size(), save ? 1 : 0);
}
