/*
 * Tests the agenda page, DesktopAgenda, by driving its tiles, context menus, search bar, tab bar
 * and forms against the global agendaList and the AgendaFixture's service. Each test fills
 * agendaList, builds a page with the local page() helper, then clicks, right clicks and resizes
 * it. It checks the selected id, the type of widget shown as the calendar, and the records sent to
 * the service. Tiles are found by their "agendaId" property, and a context menu is read through
 * its visible actions. Every test creates its page on the heap and deletes it at the end.
 */
#include "test_agenda.h"

#include "agenda_fixture.h"

#include "agenda/agenda_add.h"
#include "agenda/default_agenda.h"
#include "agenda/desktop_agenda.h"
#include "agenda/employee_agenda_widget.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_header.h"
#include "records/agenda_model.h"
#include "server/push_channel.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/no_data.h"
#include "shell/forms/form_field.h"
#include "shell/mdi/resizable_window.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigator_menu.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// The employees' agenda created last, then C and B: the global list's newest-first order.
QList<std::shared_ptr<AgendaModel>> threeAgendas()
{
    // Each call builds new records, so a second replaceAll with this list hands the page new
    // instances that carry the same ids. The reconnection step in pageListsAndSelects relies on
    // that.
    return {agendaRecord("employees", {}, 300), agendaRecord("c", "c", 200), agendaRecord("b", "b", 100)};
}

// Labels come out in the page's tile order, not in agendaList's order. Each tile is matched
// against the list by its "agendaId" property, so a tile with no record adds nothing. For example,
// the list employees, c, b gives "Personel Ajandası", "B", "C".
QStringList tileLabels(const DesktopAgenda &page)
{
    QStringList labels;
    for (NavigatorMenu *tile : page.tiles())
        for (const auto &agenda : agendaList().value())
            if (agenda->id == tile->property("agendaId").toString())
                labels.append(DesktopAgenda::label(*agenda));
    return labels;
}

// Returns the first tile whose "agendaId" equals id, or null when no tile matches.
NavigatorMenu *tileOf(const DesktopAgenda &page, const QString &id)
{
    for (NavigatorMenu *tile : page.tiles())
        if (tile->property("agendaId").toString() == id)
            return tile;
    return nullptr;
}

// A right click on the tile of `id`; the menu's visible entries.
QStringList rightClick(const DesktopAgenda &page, const QString &id, QMenu **menuOut = nullptr)
{
    // With no tile, the sentinel text makes the caller's QCOMPARE fail with a readable value
    // instead of crashing on a null tile.
    NavigatorMenu *tile = tileOf(page, id);
    if (!tile)
        return {"no tile"};
    // The event is sent synchronously at the tile's centre, with the matching global position,
    // just as a real right click would produce it.
    const QPoint pos = tile->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, tile->mapToGlobal(pos));
    QApplication::sendEvent(tile, &event);
    // If no menu pops up, an empty list is returned and menuOut is left unchanged.
    QMenu *menu = waitForPopup<QMenu>();
    QStringList texts;
    if (!menu)
        return texts;
    // Hidden actions are skipped, which is why the employees' agenda reports only "Düzenle".
    for (QAction *action : menu->actions())
        if (action->isVisible())
            texts.append(action->text());
    // With menuOut the menu stays open so the caller can trigger an action and then close it.
    // Otherwise it is closed here so the next popup does not stack on it.
    if (menuOut)
        *menuOut = menu;
    else
        menu->close();
    return texts;
}

// 1200 px is wide; the tests switch to narrow at 599 px and back to wide at 600 px. A page that
// never gets exposed only logs a warning and is still returned.
DesktopAgenda *page(int width = 1200)
{
    auto *page = new DesktopAgenda;
    page->resize(width, 760);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("the page is not shown");
    return page;
}

} // namespace

void TestAgenda::pageListsAndSelects()
{
    AgendaFixture f;
    agendaList().replaceAll(threeAgendas());
    DesktopAgenda *p = page();
    QVERIFY(p->isWide());
    QCOMPARE(p->tiles().size(), 3);
    // The employees' agenda leads, then B and C in label order, while the list stays employees, c,
    // b.
    QCOMPARE(tileLabels(*p), (QStringList{"Personel Ajandası", "B", "C"}));
    QCOMPARE(agendaList().at(1)->id, "agenda/c"); // the global list keeps its order
    // With nothing chosen yet, the page selects the employees' agenda, and that agenda is shown in
    // an EmployeeAgendaWidget.
    QCOMPARE(p->selectedId(), "agenda/employees");
    QVERIFY(qobject_cast<EmployeeAgendaWidget *>(p->calendar()));
    QVERIFY(tileOf(*p, "agenda/employees")->isSelected());

    // The employees' agenda offers only "Düzenle"; a right click on C selects it first.
    QCOMPARE(rightClick(*p, "agenda/employees"), QStringList{"Düzenle"});
    // An ordinary agenda offers both edit and delete, and the right click also moves the selection
    // to it.
    QCOMPARE(rightClick(*p, "agenda/c"), (QStringList{"Düzenle", "Sil"}));
    QCOMPARE(p->selectedId(), "agenda/c");
    QVERIFY(tileOf(*p, "agenda/c")->isSelected());
    // Ordinary agendas are shown in a DefaultAgenda, which reports the id it displays.
    auto *calendar = qobject_cast<DefaultAgenda *>(p->calendar());
    QVERIFY(calendar);
    QCOMPARE(calendar->id(), "agenda/c");
    QCOMPARE(p->titleLabel()->text(), "C");
    // A click selects another ordinary agenda: the same calendar shows it.
    QTest::mouseClick(tileOf(*p, "agenda/b"), Qt::LeftButton);
    QCOMPARE(p->selectedId(), "agenda/b");
    QCOMPARE(qobject_cast<DefaultAgenda *>(p->calendar())->id(), "agenda/b");

    // The search: "b" finds B, the employees' agenda stays.
    p->searchBar()->toggle();
    p->searchBar()->field()->setText("B");
    QCOMPARE(tileLabels(*p), (QStringList{"Personel Ajandası", "B"}));
    p->searchBar()->toggle();
    QCOMPARE(p->tiles().size(), 3);

    // A change of language reaches the button and the employees' agenda's label.
    lang().replaceAll({{"L559", "New agenda"}, {"L360", "Staff agenda"}});
    QVERIFY(p->findChild<QPushButton *>() && p->findChild<QPushButton *>()->text() == "New agenda");
    QCOMPARE(tileLabels(*p).first(), "Staff agenda");
    lang().replaceAll({});

    // Narrow and wide again: tabs, then the list with the same selection.
    p->resize(599, 760);
    QVERIFY(!p->isWide());
    QVERIFY(p->tabBar());
    QCOMPARE(p->tabBar()->count(), 3);
    QCOMPARE(p->tabBar()->tabText(0), "Personel Ajandası");
    p->resize(600, 760);
    QVERIFY(p->isWide());
    QCOMPARE(p->selectedId(), "agenda/b");
    QCOMPARE(qobject_cast<DefaultAgenda *>(p->calendar())->id(), "agenda/b");

    // A reload after a reconnection brings new instances: the selection holds by "_id".
    agendaList().replaceAll(threeAgendas());
    QCOMPARE(p->selectedId(), "agenda/b");
    // Pushed back archived, the selection goes to the employees' agenda; with none listed, NoData.
    auto archived = agendaRecord("b", "b", 100);
    archived->archived = true;
    // An archived record drops out of the page, so the selection falls back to the employees'
    // agenda.
    agendaList().replaceAll({agendaRecord("employees", {}, 300), agendaRecord("c", "c", 200), archived});
    QCOMPARE(p->selectedId(), "agenda/employees");
    QVERIFY(qobject_cast<EmployeeAgendaWidget *>(p->calendar()));
    // An empty list leaves an empty selection and a NoData placeholder in place of the calendar.
    agendaList().replaceAll({});
    QCOMPARE(p->selectedId(), QString());
    QVERIFY(qobject_cast<NoData *>(p->calendar()));
    delete p;
}

void TestAgenda::pageAgendaForm()
{
    // The fixture is built with true, and the test waits for the push channel to connect before
    // listing agendas.
    AgendaFixture f(true);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    agendaList().replaceAll(threeAgendas());
    DesktopAgenda *p = page();

    // "Yeni Ajanda": an empty name is refused, spaces pass; the record holds the name alone.
    QPushButton *add = nullptr;
    // The button is found by its text; if several match, the last one wins.
    for (QPushButton *button : p->findChildren<QPushButton *>())
        if (button->text() == "Yeni Ajanda")
            add = button;
    QVERIFY(add);
    add->click();
    add->click(); // asked for twice: the open form is raised
    QCOMPARE(f.mdi.windows().size(), 1);
    auto *form = qobject_cast<AgendaAdd *>(f.mdi.windows().last()->page());
    QVERIFY(form);
    // Saving with an empty name shows the required-field error.
    form->save();
    QTRY_COMPARE(form->nameBox()->errorText(), "Bu alan zorunludur");
    // The short wait gives any request time to go out before the test checks that none was sent.
    QTest::qWait(100);
    QCOMPARE(f.sentRecords().size(), 0);
    QTest::keyClicks(form->nameField(), "X");
    form->save();
    QTRY_COMPARE(f.sentRecords().size(), 1);
    // The body sent holds only the name, with no other fields.
    QCOMPARE(f.sentRecords().first(), (QJsonObject{{"name", "X"}}));
    QTRY_COMPARE(f.mdi.windows().size(), 0);
    // Once the service has the record, the form's window closes and the new agenda appears as a
    // fourth tile, listed last.
    QTRY_COMPARE(p->tiles().size(), 4);
    QCOMPARE(DesktopAgenda::label(*p->listed().last()), "X");

    // "Düzenle" twice raises one window.
    QMenu *menu = nullptr;
    // The first action is "Düzenle". Triggering it twice for C leaves one window, filled with C's
    // stored name "c".
    rightClick(*p, "agenda/c", &menu);
    menu->actions().first()->trigger();
    menu->close();
    rightClick(*p, "agenda/c", &menu);
    menu->actions().first()->trigger();
    menu->close();
    QCOMPARE(f.mdi.windows().size(), 1);
    auto *edit = qobject_cast<AgendaAdd *>(f.mdi.windows().last()->page());
    QVERIFY(edit);
    QCOMPARE(edit->nameField()->text(), "c");
    delete p;
}

void TestAgenda::pageDeleteKeepsDialogOnFailure()
{
    AgendaFixture f;
    agendaList().replaceAll(threeAgendas());
    DesktopAgenda *p = page();
    // The fixture's service is reset before deleting, so the archive request cannot succeed. The
    // test then expects the dialog to stay and re-enable its button.
    f.service.reset();
    QMenu *menu = nullptr;
    rightClick(*p, "agenda/c", &menu);
    // The second action is "Sil", which opens the confirmation dialog.
    menu->actions().at(1)->trigger();
    menu->close();
    auto *dialog = waitForPopup<DeleteConfirmDialog>();
    QVERIFY(dialog);
    dialog->deleteButton()->click();
    QTRY_COMPARE(f.sentRecords().size(), 1);
    // Deleting sends the record with "archived" set to true, not a removal.
    QCOMPARE(f.sentRecords().first().value("archived"), QJsonValue(true));
    QTRY_VERIFY(dialog->deleteButton()->isEnabled());
    QVERIFY(dialog->isVisible());
    QCOMPARE(p->tiles().size(), 3);
    // After the failure the page still shows three tiles, and the record in the global list is not
    // marked archived.
    QVERIFY(!agendaList().at(1)->archived.value_or(false)); // the shared record is untouched
    dialog->cancelButton()->click();
    delete p;
}

void TestAgenda::pageDeleteMovesSelection()
{
    AgendaFixture f(true);
    // The service is seeded with the same three agendas, so the archive update has stored records
    // to change.
    for (const auto &record : threeAgendas()) {
        QJsonObject json = record->toJson();
        f.service->seed(f.service->company().domain, json);
    }
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    agendaList().replaceAll(threeAgendas());
    DesktopAgenda *p = page();
    QMenu *menu = nullptr;
    rightClick(*p, "agenda/c", &menu);
    QCOMPARE(p->selectedId(), "agenda/c");
    menu->actions().at(1)->trigger();
    menu->close();
    // The dialog deletes itself once closed.
    QPointer<DeleteConfirmDialog> dialog = waitForPopup<DeleteConfirmDialog>();
    QVERIFY(dialog);
    dialog->deleteButton()->click();
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QTRY_COMPARE(p->tiles().size(), 2);
    // Deleting the selected agenda moves the selection to the employees' agenda and its timeline.
    QCOMPARE(p->selectedId(), "agenda/employees");
    QVERIFY(qobject_cast<EmployeeAgendaWidget *>(p->calendar()));
    delete p;
}

void TestAgenda::pageFollowsTheLanguage()
{
    AgendaFixture f;
    agendaList().replaceAll(threeAgendas());
    DesktopAgenda *p = page();
    auto *timeline = qobject_cast<EmployeeAgendaWidget *>(p->calendar());
    QVERIFY(timeline);
    SchedulerHeader *header = timeline->scheduler()->header();
    // Texts from the wide layout: the controller's title, the first push button, the first tile's
    // label and the timeline-week button of the scheduler header.
    const auto wideTexts = [&] {
        return QStringList{p->controller()->title(), p->findChild<QPushButton *>()->text(),
                           tileLabels(*p).constFirst(),
                           header->viewButton(SchedulerViewType::timelineWeek)->text()};
    };
    // In the narrow layout the title, the first tab and the tooltip of each tool button that has
    // one.
    const auto narrowTexts = [&] {
        QStringList texts{p->controller()->title(), p->tabBar()->tabText(0)};
        for (QToolButton *button : p->findChildren<QToolButton *>())
            if (!button->toolTip().isEmpty())
                texts.append(button->toolTip());
        return texts;
    };
    // "tr_TR" clears the table folder, so the built-in texts are used. Any other code loads its
    // table from the source tree's assets/locale.
    const auto switchTo = [](const QString &code) {
        AppLocale::setTableFolder(code == u"tr_TR" ? QString()
                                                   : QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
        AppLocale::selectLanguage(code);
    };
    QCOMPARE(wideTexts(), (QStringList{"Ajandalar", "Yeni Ajanda", "Personel Ajandası", "Zaman Çizelgesi"}));
    switchTo("en_US");
    // The English texts are captured, and Turkish is restored before comparing, so a failed
    // comparison does not leave later steps in English.
    const QStringList wide = wideTexts();
    switchTo("tr_TR");
    QCOMPARE(wide, (QStringList{"Agendas", "New Agenda", "Employee Agenda", "Timeline"}));

    p->resize(599, 760);
    QVERIFY(!p->isWide());
    QCOMPARE(narrowTexts(), (QStringList{"Ajandalar", "Personel Ajandası", "Yeni Ajanda"}));
    switchTo("en_US");
    const QStringList narrow = narrowTexts();
    switchTo("tr_TR");
    QCOMPARE(narrow, (QStringList{"Agendas", "Employee Agenda", "New Agenda"}));
    QCOMPARE(narrowTexts(), (QStringList{"Ajandalar", "Personel Ajandası", "Yeni Ajanda"}));
    delete p;
}
