/*
 * Tests the project add/edit form through ProjectsFixture. Each test opens a ProjectAdd form with
 * ProjectAdd::open or builds one directly, types into its edits, and checks the form's draft, a
 * field's error text, or what the fixture stored after a save. Windows come from
 * fixture.openWindows() and forms from fixture.topForm, so the tests rely on the newest window
 * being last in that list and on its form being on top. The cases cover stored defaults, duration
 * checks, phone rows, a failed save, one window per record, and the prompt before closing over
 * typed input.
 */
#include "test_projects.h"

#include "projects_fixture.h"

#include "accounts/currency_selector_tile.h"
#include "projects/project_add.h"
#include "projects/project_add_state.h"
#include "records/project_model.h"
#include "shell/controls/custom_save_button.h"
#include "shell/forms/form_field.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/text_rows_field.h"
#include "shell/mdi/resizable_window.h"
#include "unsaved_input_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Finds the FormField around an edit by casting the edit's parent widget. The cast gives null when
// the parent is not a FormField, so callers that dereference it assume each edit sits directly
// inside its field.
FormField *fieldOf(QLineEdit *edit)
{
    return qobject_cast<FormField *>(edit->parentWidget());
}

// Searches the window's descendants for a CustomSaveButton and returns null if there is none.
CustomSaveButton *saveButtonOf(ResizableWindow *window)
{
    return window->findChild<CustomSaveButton *>();
}

} // namespace

// Saves a project with only name and owner typed, then checks the defaults the form filled in: one
// empty phone, TRY, a duration of 30, and a balance with exactly five currency keys at zero. It
// then checks that edit mode locks the currency and that a new form accepts another currency.
void TestProjects::newProjectWithNameAndOwner()
{
    ProjectsFixture fixture;
    ProjectAdd::open();
    auto *form = fixture.topForm<ProjectAdd>();
    QVERIFY(form);
    // The window opened by the call above is the last one in the fixture's list.
    ResizableWindow *window = fixture.openWindows().constLast();
    QCOMPARE(window->title(), QStringLiteral("Yeni Proje"));
    QCOMPARE(window->subTitle(), QString());
    QVERIFY(form->currencyTile()->dropDown()->isEnabled());
    typeText(form->edit("name"), "köprü");
    typeText(form->edit("owner"), "ahmet");
    // The save finishes asynchronously, so the test polls until the window closes and only then
    // reads the stored records.
    QTest::mouseClick(saveButtonOf(window), Qt::LeftButton);
    QTRY_VERIFY(fixture.openWindows().isEmpty());

    const QJsonArray stored = fixture.stored("projects");
    QCOMPARE(stored.size(), 1);
    const QJsonObject project = stored.first().toObject();
    QCOMPARE(project.value("name").toString(), QStringLiteral("köprü"));
    QCOMPARE(project.value("owner").toString(), QStringLiteral("ahmet"));
    // A new form starts with one empty phone row, so the stored array holds one empty string, not
    // zero entries.
    QCOMPARE(project.value("phones").toArray(), QJsonArray{""});
    QCOMPARE(project.value("default_currency").toString(), QStringLiteral("TRY"));
    QCOMPARE(project.value("estimated_duration").toInteger(), 30);
    const QJsonObject balance = project.value("balance").toObject();
    QCOMPARE(balance.keys().size(), 5);
    for (const char *code : {"TRY", "USD", "EUR", "PLN", "AZN"})
        QCOMPARE(balance.value(code).toDouble(-1), 0.0);

    // An existing project's currency cannot be changed.
    ProjectAdd::open(std::make_shared<ProjectModel>(ProjectModel::fromJson(project)));
    // Reopening with the stored record puts the form in edit mode. The title changes and the
    // subtitle shows the name with its first letter raised, so "köprü" becomes "Köprü".
    QVERIFY(!fixture.topForm<ProjectAdd>()->currencyTile()->dropDown()->isEnabled());
    QCOMPARE(fixture.openWindows().constLast()->title(), QStringLiteral("Proje Düzenle"));
    QCOMPARE(fixture.openWindows().constLast()->subTitle(), QStringLiteral("Köprü"));

    // A new project takes any of the five currencies.
    ProjectAdd::open();
    auto *second = fixture.topForm<ProjectAdd>();
    QComboBox *currencies = second->currencyTile()->dropDown();
    const int eur = currencies->findData(QStringLiteral("EUR"));
    currencies->setCurrentIndex(eur);
    // setCurrentIndex does not emit activated, which is the user-pick signal. Emitting it by hand
    // is what pushes EUR into both the tile and the draft.
    Q_EMIT currencies->activated(eur);
    QCOMPARE(second->state().draft().defaultCurrency, QStringLiteral("EUR"));
    QCOMPARE(second->currencyTile()->currency(), QStringLiteral("EUR"));
}

// Each row gives the text typed into the cleared duration field, the expected error text, and the
// duration the draft should then hold. An empty message means validate() must pass. Clearing the
// field leaves the draft at its default 30 but fails as required. "0" reaches the draft yet is
// rejected. In "4a5" the letter never arrives, so 45 is kept.
void TestProjects::durationChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("stored");

    QTest::newRow("zero") << "0"
                          << "Geçerli bir süre giriniz" << qint64(0);
    QTest::newRow("empty") << ""
                           << "Bu alan zorunludur" << qint64(30);
    QTest::newRow("letters are not typed") << "4a5"
                                           << "" << qint64(45);
    QTest::newRow("whole number") << "120"
                                  << "" << qint64(120);
}

// Builds the form directly, with no fixture window. Name and owner are filled so that only the
// duration decides what validate() returns, and the field's error text must match the row exactly.
void TestProjects::durationChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(qint64, stored);
    ProjectAdd form({}, "key");
    form.show();
    QLineEdit *duration = form.edit("duration");
    QCOMPARE(duration->text(), QStringLiteral("30"));
    // Selecting all and pressing Backspace clears the default "30" before the row's text is typed.
    duration->selectAll();
    QTest::keyClick(duration, Qt::Key_Backspace);
    QTest::keyClicks(duration, typed);
    typeText(form.edit("name"), "köprü");
    typeText(form.edit("owner"), "ahmet");
    QCOMPARE(form.validate(), message.isEmpty());
    QCOMPARE(fieldOf(duration)->errorText(), message);
    QCOMPARE(form.state().draft().estimatedDuration, stored);
}

// Builds three phone rows, removes the middle one, and checks that the remaining rows keep their
// order, are renumbered, and are stored that way.
void TestProjects::removingMiddlePhoneKeepsOrder()
{
    ProjectsFixture fixture(true);
    ProjectAdd::open();
    auto *form = fixture.topForm<ProjectAdd>();
    typeText(form->edit("name"), "köprü");
    typeText(form->edit("owner"), "ahmet");
    TextRowsField *phones = form->phonesField();
    // The first row has no remove button, so the list can never drop below one row.
    QVERIFY(!phones->removeButton(0));
    QCOMPARE(phones->rows()[0]->label(), QStringLiteral("Telefon 1"));
    QTest::keyClicks(phones->rows()[0]->edit(), "111");
    QTest::mouseClick(phones->addButton(), Qt::LeftButton);
    // The row appears asynchronously after the add click, so the count is polled.
    QTRY_COMPARE(phones->rows().size(), 2);
    QTest::keyClicks(phones->rows()[1]->edit(), "2a22");
    QTest::mouseClick(phones->addButton(), Qt::LeftButton);
    QTRY_COMPARE(phones->rows().size(), 3);
    QTest::keyClicks(phones->rows()[2]->edit(), "333");
    // "2a22" arrives in the draft as "222": the letter typed into a phone row is dropped.
    QCOMPARE(form->state().draft().phones, (QStringList{"111", "222", "333"}));
    QTest::mouseClick(phones->removeButton(1), Qt::LeftButton);
    QTRY_COMPARE(phones->rows().size(), 2);
    QCOMPARE(phones->rows()[1]->edit()->text(), QStringLiteral("333"));
    // After the removal, "333" moves to index 1 and its label is renumbered to the second
    // position.
    QCOMPARE(phones->rows()[1]->label(), QStringLiteral("Telefon 2"));
    // save() is called directly rather than through the button. The stored array matches the rows
    // left on screen.
    form->save();
    QTRY_VERIFY(fixture.openWindows().isEmpty());
    QCOMPARE(fixture.stored("projects").first().toObject().value("phones").toArray(),
             (QJsonArray{"111", "333"}));
}

// Makes the service refuse the save and checks that the form clears its saving state, the button
// stops showing progress, and the window stays open with the typed name and owner intact.
void TestProjects::refusedSaveKeepsWindow()
{
    ProjectsFixture fixture;
    ProjectAdd::open();
    auto *form = fixture.topForm<ProjectAdd>();
    ResizableWindow *window = fixture.openWindows().constLast();
    typeText(form->edit("name"), "köprü");
    typeText(form->edit("owner"), "ahmet");
    fixture.cutOffService();
    QTest::mouseClick(saveButtonOf(window), Qt::LeftButton);
    // This is read right after the click, so the form must mark itself as saving before the
    // request returns.
    QVERIFY(form->state().isSaving().value());
    QTRY_VERIFY(!form->state().isSaving().value());
    QVERIFY(!saveButtonOf(window)->isSaving());
    QCOMPARE(fixture.openWindows().size(), 1);
    QCOMPARE(form->edit("name")->text(), QStringLiteral("köprü"));
    QCOMPARE(form->edit("owner")->text(), QStringLiteral("ahmet"));
}

// ProjectAdd::open keeps one window per record. Reopening a record raises its existing window, and
// two opens without a record give a single new-record window. The form edits a copy, not the
// record it was given.
void TestProjects::projectWindowsByRecord()
{
    ProjectsFixture fixture;
    const auto first = fixture.addProject("köprü");
    const auto second = fixture.addProject("köprü");
    ProjectAdd::open(first);
    ProjectAdd::open(second);
    QCOMPARE(fixture.openWindows().size(), 2);
    ProjectAdd::open(first);
    QCOMPARE(fixture.openWindows().size(), 2);
    // The reopened record's form is now on top, even though no window was added.
    QCOMPARE(fixture.topForm<ProjectAdd>()->state().draft().id, first->id);
    // A new record's form asked for twice (a double press of its button) opens once.
    ProjectAdd::open();
    QCOMPARE(fixture.openWindows().size(), 3);
    ProjectAdd::open();
    QCOMPARE(fixture.openWindows().size(), 3);

    // Editing in a window changes only its copy.
    ProjectAdd::open(first);
    typeText(fixture.topForm<ProjectAdd>()->edit("owner"), " bey");
    // The shared record keeps its owner after " bey" is typed, so the form works on its own draft.
    QCOMPARE(first->owner, std::optional<QString>("ahmet yılmaz"));
}

// Rows combine a new or existing project, text typed after the name (empty means nothing typed),
// and closing by Escape or by the close button.
void TestProjects::closingAsksBeforeDroppingInput_data()
{
    QTest::addColumn<bool>("editing");  // an existing project, else a new one
    QTest::addColumn<QString>("typed"); // what the user types after the name, if anything
    QTest::addColumn<bool>("escape");   // closed with Escape, else with the close button
    QTest::newRow("new, nothing typed") << false << QString() << false;
    QTest::newRow("new, typed") << false << QStringLiteral("köprü") << false;
    QTest::newRow("new, typed, Escape") << false << QStringLiteral("köprü") << true;
    QTest::newRow("edited, nothing typed, Escape") << true << QString() << true;
    QTest::newRow("edited, typed") << true << QStringLiteral(" onarımı") << false;
}

// Opens a new or stored project, optionally appends text to its name, and closes the window
// through UnsavedInputCheck. It then checks that the window is gone and that nothing was saved.
void TestProjects::closingAsksBeforeDroppingInput()
{
    QFETCH(bool, editing);
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    ProjectsFixture fixture;
    std::shared_ptr<ProjectModel> project;
    if (editing)
        project = std::make_shared<ProjectModel>(
            ProjectModel::fromJson(fixture.write("projects", {{"name", "köprü"}, {"owner", "ahmet"}})));
    ProjectAdd::open(project);
    auto *form = fixture.topForm<ProjectAdd>();
    QVERIFY(form);
    ResizableWindow *window = fixture.openWindows().constLast();
    // The name expected while the prompt holds the window. For example, an edited project with "
    // onarımı" typed expects "köprü onarımı", and a new project with "köprü" typed expects
    // "köprü".
    const QString name = (editing ? QStringLiteral("köprü") : QString()) + typed;
    if (!typed.isEmpty())
        typeText(form->edit("name"), typed);
    // A prompt is expected only when text was typed, so an untouched form closes without asking,
    // whether it is new or edited. The callback checks that the window and its typed name are
    // still present.
    UnsavedInputCheck::check(window, escape, !typed.isEmpty(), [&] {
        QCOMPARE(fixture.openWindows(), QList<ResizableWindow *>{window});
        QCOMPARE(form->edit("name")->text(), name);
    });
    // A failed QCOMPARE inside the callback returns only from the lambda, so the test stops here
    // before the later checks.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(fixture.openWindows().isEmpty());
    const QJsonArray stored = fixture.stored("projects");
    // Closing never saves: a new project leaves the collection empty, and an edited one keeps its
    // stored name.
    QCOMPARE(stored.size(), editing ? 1 : 0);
    if (editing)
        QCOMPARE(stored.first()["name"].toString(), QStringLiteral("köprü"));
}
