/*
 * Tests the editor for a stored ledger entry, opened through the fixture from a LedgerModel. A
 * save sends one record.new that names the old entry in replaces and carries the revision the
 * entry was loaded with; afterwards the old entry is archived and one new entry is live. Further
 * tests check that the editor refuses to open without a known employee, falls back to the last
 * selected project, keeps everything when a write is refused and sends nothing when a stored time
 * cannot be read.
 */
#include "tallet_fixture.h"
#include "test_tallet_forms.h"

#include "project_widgets/proje_sec_drop_down_widget.h"
#include "shell/controls/custom_save_button.h"
#include "shell/mdi/resizable_window.h"
#include "tallet/tallet_edit.h"
#include "tallet/time_select_form.h"
#include "utils/application_settings.h"
#include "utils/formating.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using Field = TimeSelectFormState::Field;

void TestTalletForms::editorReplacesTheEntry_data()
{
    QTest::addColumn<QJsonValue>("workHours");
    QTest::addColumn<QJsonValue>("sentWorkHours");
    // Stored work hours of 8 go out as 9 once the end moves an hour later; with no stored work
    // hours the field stays out of the sent record, which reads as Undefined.
    QTest::newRow("with work hours") << QJsonValue(8) << QJsonValue(9);
    QTest::newRow("without work hours") << QJsonValue() << QJsonValue(QJsonValue::Undefined);
}

// The end moved from 17:00 to 18:00 (break 01:00, × 1.0, rate 50): one "record.new" replaces the
// entry, with the new wage amount; the old entry is archived and one new entry is live.
void TestTalletForms::editorReplacesTheEntry()
{
    QFETCH(QJsonValue, workHours);
    QFETCH(QJsonValue, sentWorkHours);

    TalletFixture fixture;
    const LedgerModel entry = fixture.storeEntry("employees/8", {{"work_hours", workHours}});
    const LedgerModel before = entry;
    TalletEdit *form = fixture.openEdit(entry);
    QVERIFY(form);
    QCOMPARE(form->state().item().projectLinkId.toString(), QStringLiteral("projects/P1"));
    // The date cannot change: the field is disabled, read-only and skipped by focus, and a hint
    // says so.
    QVERIFY(!form->dateField()->isEnabled());
    QVERIFY(form->dateField()->isReadOnly());
    QCOMPARE(form->dateField()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->dateField()->text(), Formating().formatDate(QDate(2025, 3, 5).startOfDay()));
    QCOMPARE(form->dateHint()->text(), QStringLiteral("Kayıtlı tallet tarihi değiştirilemez"));

    TimeDropdown *end = form->timeForm()->dropdown(Field::end);
    const int index = end->findText(QStringLiteral("18:00"));
    QVERIFY(index >= 0);
    end->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted here for the form to take up the new end time.
    Q_EMIT end->activated(index);
    fixture.recorder().clear();
    QTest::mouseClick(fixture.lastWindow()->findChild<CustomSaveButton *>(), Qt::LeftButton);
    // A successful save closes the editor's window.
    QTRY_VERIFY(mdiController().windows().isEmpty());

    QCOMPARE(fixture.recorder().actions(), QStringList{"record.new"});
    const QJsonObject data = fixture.requests("record.new").first().data;
    QCOMPARE(data.value("replaces").toArray(), QJsonArray{entry.id});
    QCOMPARE(data.value("date").toArray(), QJsonArray{midnightMs(2025, 3, 5)});
    // 450 is 9 hours at 50 with a multiplier of 1.0, the same 9 hours sent as work_hours in the
    // first row.
    QCOMPARE(data.value("_employees").toArray(),
             (QJsonArray{QJsonObject{{"_from", "employees/8"}, {"hourly_wage", 50}, {"value", 450}}}));
    const QJsonObject record = data.value("record").toObject();
    // The new record is sent explicitly marked not archived.
    QCOMPARE(record.value("archived"), QJsonValue(false));
    QCOMPARE(record.value("end_time").toString(), QStringLiteral("18:00"));
    QCOMPARE(record.value("tags").toArray(), QJsonArray{"tallet"});
    QCOMPARE(record.value("work_hours"), sentWorkHours);
    // With no _id and no _key the new record is stored as a separate document beside the old one.
    for (const char *absent : {"_id", "_key"})
        QVERIFY2(!record.contains(QLatin1String(absent)), absent);
    // The revision the entry was loaded with: the service refuses the edit if it changed meanwhile.
    QCOMPARE(record.value("_rev"), entry.rev);

    // Of the stored entries, the old one must be archived and exactly one other must be live, with
    // the new amount and the same date.
    int live = 0;
    for (const QJsonValue &stored : fixture.ledger()) {
        const QJsonObject object = stored.toObject();
        if (object.value("_id") == entry.id) {
            QCOMPARE(object.value("archived"), QJsonValue(true));
        } else {
            ++live;
            QCOMPARE(object.value("value").toDouble(), 450.0);
            QCOMPARE(object.value("date").toDouble(), midnightMs(2025, 3, 5));
        }
    }
    QCOMPARE(live, 1);
    QCOMPARE(entry, before); // the caller's record is never changed
}

void TestTalletForms::editorNeedsTheEmployee()
{
    TalletFixture fixture;
    LedgerModel entry = fixture.storeEntry("employees/8");
    // An employee id missing from the list and a null employee both keep the editor from opening,
    // each logging the same line, and no window is left behind.
    entry.from = QStringLiteral("employees/404");
    QTest::ignoreMessage(QtDebugMsg, "Personel bulunamadı");
    QVERIFY(!fixture.openEdit(entry));
    entry.from = QJsonValue();
    QTest::ignoreMessage(QtDebugMsg, "Personel bulunamadı");
    QVERIFY(!fixture.openEdit(entry));
    QVERIFY(mdiController().windows().isEmpty());
}

void TestTalletForms::editorWithoutProjectTakesTheLastSelected()
{
    settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    // A null project leaves the stored entry without one; the editor then takes the last selected
    // project, which arrives after opening, hence QTRY.
    const LedgerModel entry = fixture.storeEntry("employees/8", {{"project_link_id", QJsonValue::Null}});
    QVERIFY(entry.projectLinkId.toString().isEmpty());
    TalletEdit *form = fixture.openEdit(entry);
    QVERIFY(form);
    QTRY_COMPARE(form->state().item().projectLinkId.toString(), QStringLiteral("projects/P1"));
    // With the fallback project in place saving is enabled, and the picker shows the project's
    // name.
    QVERIFY(form->state().isSaveButtonEnabled());
    QCOMPARE(form->projectPicker()->tileText(), QStringLiteral("Merkez Bina"));
}

// A write the service refuses archives nothing: the entry stays live, the window open and ready to
// save again, and the list's shared record the editor opened from is as it was.
void TestTalletForms::editorFailureKeepsTheEntry()
{
    TalletFixture fixture;
    LedgerModel entry = fixture.storeEntry("employees/8");
    // An unknown target account makes the service refuse the write.
    entry.to = QStringLiteral("accounts/gone"); // the service refuses an unknown end
    const auto shared = std::make_shared<LedgerModel>(entry);
    // Snapshot of the shared record, compared at the end to show that the description changed in
    // the editor never reached it.
    const QJsonObject before = shared->toJson();
    TalletEdit *form = fixture.openEdit(*shared);
    QVERIFY(form);
    form->state().setDescription(QStringLiteral("changed in the editor"));
    fixture.recorder().clear();
    QTest::mouseClick(fixture.lastWindow()->findChild<CustomSaveButton *>(), Qt::LeftButton);
    QTRY_COMPARE(fixture.notifier().errors.size(), 1);
    QTRY_VERIFY(!form->state().isSaving().value());
    QCOMPARE(mdiController().windows().size(), 1);
    // Exactly one request went out, and the service refused it.
    QCOMPARE(fixture.requests("record.new").size(), 1);
    const QJsonArray stored = fixture.ledger();
    QCOMPARE(stored.size(), 1);
    // The stored entry is still the only one, and it is not archived.
    QVERIFY(stored.first().toObject().value("archived") != QJsonValue(true));
    QCOMPARE(shared->toJson(), before);
}

// A stored time that cannot be read stops the save before anything is sent.
void TestTalletForms::unreadableTimeSendsNothing()
{
    TalletFixture fixture;
    // "8h" is a start time the editor cannot read.
    const LedgerModel entry = fixture.storeEntry("employees/8", {{"start_time", "8h"}});
    TalletEdit *form = fixture.openEdit(entry);
    QVERIFY(form);
    fixture.recorder().clear();
    QTest::ignoreMessage(QtDebugMsg, "Hata: Geçersiz saat formatı: 8h");
    // Called on the state directly: it logs the parse error and returns with the saving flag still
    // off.
    form->state().save();
    QVERIFY(!form->state().isSaving().value());
    // Gives any late request time to reach the recorder before the empty check.
    QTest::qWait(200);
    QVERIFY(fixture.recorder().requests().isEmpty());
    QCOMPARE(mdiController().windows().size(), 1);
}
