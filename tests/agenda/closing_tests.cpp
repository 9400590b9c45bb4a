#include "agenda_fixture.h"
#include "agenda_times.h"
#include "test_agenda.h"
#include "unsaved_input_check.h"

#include "agenda/agenda_items_add.h"
#include "records/project_model.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QPlainTextEdit>
#include <QScopeGuard>

void TestAgenda::closingAsksBeforeDroppingInput_data()
{
    QTest::addColumn<bool>("editing");  // a stored entry, else a new one from a timeline row
    QTest::addColumn<QString>("typed"); // typed into the description, if anything
    QTest::addColumn<bool>("escape");   // closed with Escape, else with the close button
    QTest::newRow("new, nothing typed") << false << QString() << false;
    QTest::newRow("new, typed") << false << QStringLiteral("vinç") << false;
    QTest::newRow("edited, nothing typed, Escape") << true << QString() << true;
    QTest::newRow("edited, typed, Escape") << true << QStringLiteral("vinç") << true;
}

// A new entry from a timeline row starts with its employee and the last selected project's name as
// its title: neither counts as input.
void TestAgenda::closingAsksBeforeDroppingInput()
{
    QFETCH(bool, editing);
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    AgendaFixture f;
    auto bridge = std::make_shared<ProjectModel>();
    bridge->id = "projects/p1";
    bridge->name = "köprü projesi";
    projectList().replaceAll({bridge});
    const auto restore = qScopeGuard([] { projectList().replaceAll({}); });
    settings().setLastSelectedProjectId("projects/p1");
    std::optional<AgendaItemModel> stored;
    if (editing) {
        stored.emplace();
        stored->id = "agenda_items/e1";
        stored->key = "e1";
        stored->rev = "r1";
        stored->agendaId = AgendaFixture::kAgenda;
        stored->title = "vinç kurulumu";
        stored->startDate = ms(13, 10);
        stored->endDate = ms(13, 11);
    }
    AgendaItemsAdd::open(AgendaFixture::kAgenda, stored, at(13, 10), editing ? QString() : "employees/a");
    AgendaItemsAdd *form = f.openForm();
    QVERIFY(form);
    if (!editing)
        QTRY_COMPARE(form->titleField()->toPlainText(), QStringLiteral("Köprü Projesi"));
    if (!typed.isEmpty()) {
        form->descriptionField()->setFocus();
        form->descriptionField()->insertPlainText(typed); // as an input method puts Turkish letters
    }
    UnsavedInputCheck::check(f.mdi.windows().constLast(), escape, !typed.isEmpty(),
                             [&] { QCOMPARE(form->descriptionField()->toPlainText(), typed); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.sentRecords().size(), 0);
}
