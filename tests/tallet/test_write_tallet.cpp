/*
 * Tests the bulk timesheet page, its shift template panel and strip, and the template form, most
 * of them against a service that a WriteFixture records, with sent(action) returning the request
 * data. Templates live in one shift-template document: held() reads the stored list and names()
 * turns a list into name/order strings, so the order can be compared. Form windows open through
 * ShiftTemplateAdd::open and are found as the page of the last MDI window. While a template write
 * is in flight, ShiftTemplateWrites::pending() stays true, and tests wait for it to clear before a
 * change that must be built on the stored result. A few tests sign in for real through
 * SignInFixture and reach the page through bulkPageWithTemplates.
 */
#include "english_tables.h"
#include "sign_in_fixture.h"
#include "test_client.h"
#include "test_program.h"
#include "unsaved_input_check.h"
#include "write_fixture.h"

#include "app/login_functions.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "records/shift_template_model.h"
#include "server/collection_service.h"
#include "server/lasting_requests.h"
#include "shell/controls/agenda_employee_chips.h"
#include "shell/controls/anchored_popup.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/confirm_button.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/page_area.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_add.h"
#include "tallet/shift_template_card.h"
#include "tallet/shift_template_document.h"
#include "tallet/shift_template_list_view.h"
#include "tallet/shift_template_strip.h"
#include "tallet/shift_template_writes.h"
#include "tallet/shortcut_help_widget.h"
#include "tallet/tallet_employee_delegate.h"
#include "tallet/tallet_employee_model.h"
#include "tallet/time_select_form_state.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// Renders each template as name/order, using an empty name and order 0 where a field is unset;
// e.g. B at order 2 gives "B/2".
QStringList names(const QList<ShiftTemplateItem> &list)
{
    QStringList shown;
    for (const ShiftTemplateItem &item : list)
        shown.append(item.name.value_or(QString()) + QLatin1Char('/') +
                     QString::number(item.order.value_or(0)));
    return shown;
}

// Reads the list of the shift-template document held in shared state, or an empty list when the
// document has none.
QList<ShiftTemplateItem> held()
{
    return shiftTemplateItem().value()->list.value_or(QList<ShiftTemplateItem>());
}

// Parses the record in a sent request's data back into a model and returns its template list, so
// the order that was sent can be checked with names().
QList<ShiftTemplateItem> sentList(const QJsonObject &data)
{
    return ShiftTemplateModel::fromJson(data.value("record").toObject())
        .list.value_or(QList<ShiftTemplateItem>());
}

// A 30 ms wait that lets queued events run before the next check.
void settle()
{
    QTest::qWait(30);
}

// Gives the page of the last MDI window as a ShiftTemplateAdd, or null when no window is open or
// the last one holds another kind of page.
ShiftTemplateAdd *topForm(const WriteFixture &fixture)
{
    return fixture.mdi.windows().isEmpty()
               ? nullptr
               : qobject_cast<ShiftTemplateAdd *>(fixture.mdi.windows().last()->page());
}

// The same lookup through the global MDI controller, for tests that sign in without a
// WriteFixture.
ShiftTemplateAdd *topForm()
{
    const QList<ResizableWindow *> &windows = mdiController().windows();
    return windows.isEmpty() ? nullptr : qobject_cast<ShiftTemplateAdd *>(windows.last()->page());
}

// The position of the card named `name` in the strip, as it shows now.
int cardOf(ShiftTemplateListView *panel, const QString &name)
{
    // Reads the strip's templates as they show now rather than held(), so the index follows the
    // order on screen; -1 when no card has the name.
    const QList<ShiftTemplateItem> &shown = panel->strip()->templates();
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i].name == name)
            return i;
    return -1;
}

// Signed in as the company's manager, with three templates, on the bulk page of the home frame.
DesktopWriteTallet *bulkPageWithTemplates(SignInFixture &fixture)
{
    // Returns null at the first step that fails, and the caller's QVERIFY catches it.
    if (!fixture.signInAsManager())
        return nullptr;
    QJsonArray list;
    // A, B and C get orders 1, 2 and 3, each taken from the array's size before its append.
    for (const char *name : {"A", "B", "C"}) {
        ShiftTemplateItem item = templateItem(QString::fromLatin1(name));
        item.order = int(list.size()) + 1;
        list.append(item.toJson());
    }
    // The document is stored through the manager's own client in local_sync, and the test then
    // waits until three templates are held.
    const TestClient::Reply stored = fixture.managerClient().run(
        "record.new", recordNewData("local_sync", {{"type", "shift_template"}, {"list", list}}));
    if (!stored.errorCode().isEmpty() || !QTest::qWaitFor([] { return held().size() == 3; }))
        return nullptr;
    // Switches the home page controller to index 1, the bulk page, and waits until its strip shows
    // the three cards.
    fixture.home()->state()->pageController().set(1);
    auto *page = qobject_cast<DesktopWriteTallet *>(fixture.home()->pageArea()->page(1));
    if (!page || !QTest::qWaitFor([page] { return page->panel()->strip()->cards().size() == 3; }))
        return nullptr;
    return page;
}

} // namespace

// The bulk timesheet page, its shift template panel and form against the real service.
class TestWriteTallet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::load(); }
    // Every test runs on 11 June 2025 at 10:00, and the entry days below are built from that date.
    void init() { Clock::setNow(QDateTime(QDate(2025, 6, 11), QTime(10, 0))); }
    void cleanup() { Clock::reset(); }

    void templateDocumentChanges();
    void cardsStayClearOfTheStripsScrollBar();
    void firstTemplateCreatesTheDocumentAndChipsEmptyTheList();
    void reorderWritesOnceAndAnOpenFormKeepsItsTemplate();
    void twoNewFormsKeepBoth();
    void deletingTemplates();
    void failedReorderShowsTheStoredOrder();
    void changesMadeWhileOneIsOnItsWayAreAllStored_data();
    void changesMadeWhileOneIsOnItsWayAreAllStored();
    void waitingChangeEndsWithTheSession();
    void dialogAndHelpCloseWhenTheSessionEnds();
    void closingTheWindowEndsTheTemplateWrites_data();
    void closingTheWindowEndsTheTemplateWrites();
    void closingAsksBeforeDroppingInput_data();
    void closingAsksBeforeDroppingInput();
    void weightedHours_data();
    void weightedHours();
    void saveWritesTheSelection();
    void rowChipsWrapAndTheRowGrows();
    void descriptionTypedJustBeforeSaveIsStored();
    void listingFollowsCurrencyAndVisibility();
    void orderKeptAfterANewSignIn();
    void deleteArchivesTheFirstRecordOfTheDay();
    void selectionLeftOutOnceArchived();
    void subUserWritesAndDeletesByTheirKeys();
    void unreadableTemplateTimeDisablesSave();
    void everyoneWrittenDimsTheHeader();
    void textsFollowTheLanguage();
};

void TestWriteTallet::templateDocumentChanges()
{
    // Only the document functions are used here, with no service; the input model is left
    // unchanged, as shown when `document` is moved a second time below.
    const ShiftTemplateItem a = templateItem("A"), b = templateItem("B"), c = templateItem("C");
    ShiftTemplateModel document;
    // Saving with no previous item appends it; the first save sets the type and owner but gives no
    // id.
    document = ShiftTemplateDocument::withSaved(document, a, std::nullopt, "login/u1");
    QCOMPARE(document.type, QStringLiteral("shift_template"));
    QCOMPARE(document.owner, QStringLiteral("login/u1"));
    QVERIFY(!document.id);
    document = ShiftTemplateDocument::withSaved(document, b, std::nullopt, "login/u1");
    document = ShiftTemplateDocument::withSaved(document, c, std::nullopt, "login/u1");
    QCOMPARE(names(*document.list), QStringList({"A/1", "B/2", "C/3"}));

    // A dragged onto the end; B's form had opened before the move.
    const ShiftTemplateItem openedB = document.list->at(1);
    // withMoved(doc, 0, 3) takes A from place 0 to the end and renumbers the orders, giving B/1,
    // C/2, A/3; moving 2 to 0 instead puts C first.
    const ShiftTemplateModel moved = ShiftTemplateDocument::withMoved(document, 0, 3);
    QCOMPARE(names(*moved.list), QStringList({"B/1", "C/2", "A/3"}));
    QCOMPARE(names(*ShiftTemplateDocument::withMoved(document, 2, 0).list),
             QStringList({"C/1", "A/2", "B/3"}));
    ShiftTemplateItem edited = openedB;
    edited.name = "B2";
    // The edit is matched through the copy taken before the move, so B is replaced at its new
    // place 0 and keeps order 1.
    const ShiftTemplateModel saved = ShiftTemplateDocument::withSaved(moved, edited, openedB, "login/u1");
    QCOMPARE(names(*saved.list), QStringList({"B2/1", "C/2", "A/3"}));
    // The edited template is gone meanwhile: it is appended, nothing is overwritten.
    const ShiftTemplateModel removed = ShiftTemplateDocument::withRemoved(moved, 0);
    QCOMPARE(names(*removed.list), QStringList({"C/1", "A/2"}));
    // The previous item is no longer in the list, so the edit is appended with order 3.
    QCOMPARE(names(*ShiftTemplateDocument::withSaved(removed, edited, openedB, "login/u1").list),
             QStringList({"C/1", "A/2", "B2/3"}));
}

void TestWriteTallet::firstTemplateCreatesTheDocumentAndChipsEmptyTheList()
{
    WriteFixture fixture;
    // addEmployee returns the employee's id; its last argument is the rate later sent as
    // hourly_wage.
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    // With no template, open() gives a new form carrying the default name and the amber colour.
    ShiftTemplateAdd::open();
    ShiftTemplateAdd *form = topForm(fixture);
    QVERIFY(form);
    QCOMPARE(form->state().item().name, QStringLiteral("Yeni Kısayol"));
    QCOMPARE(form->state().item().color, ShiftTemplateAddState::amber());
    form->save();
    // The first save creates the document: the request goes to local_sync without an _id, and the
    // stored document comes back owned by the current user and holding an id.
    QVERIFY(QTest::qWaitFor([&] { return held().size() == 1; }, 5000));
    const QJsonObject first = fixture.sent("record.new").first();
    QCOMPARE(first.value("collection").toString(), QStringLiteral("local_sync"));
    QVERIFY(!first.value("record").toObject().contains("_id"));
    QCOMPARE(shiftTemplateItem().value()->owner, currentUserId());
    QVERIFY(shiftTemplateItem().value()->id.has_value());
    // After the save, the window is either gone or hidden.
    QTRY_VERIFY(fixture.mdi.windows().isEmpty() || !fixture.mdi.windows().last()->isVisible());

    // The stored template with one employee; removing its only chip sends an empty list.
    ShiftTemplateItem withAli = held().first();
    withAli.employeeIds = QStringList{ali};
    QVERIFY(fixture.storeTemplates({withAli}));
    // Cleared so that sent() below sees only this save.
    fixture.recorder->clear();
    ShiftTemplateAdd::open(held().first());
    form = topForm(fixture);
    QVERIFY(form);
    // The chip shows the name as Ali, although it was stored as ali.
    QCOMPARE(form->employeeChips()->shownNames(), QStringList{"Ali"});
    // The first tool button in the chips removes the only chip.
    form->employeeChips()->findChild<QToolButton *>()->click();
    form->save();
    QTRY_COMPARE(fixture.sent("record.new").size(), 1);
    const QJsonObject sent = fixture.sent("record.new").first().value("record").toObject();
    // The second write carries the document's _id, and employee_ids is sent as an empty array
    // rather than left out.
    QVERIFY(sent.contains("_id"));
    QCOMPARE(sent.value("list").toArray().first().toObject().value("employee_ids"), QJsonValue(QJsonArray()));
}

// More cards than the strip shows: its scroll bar lies under them, not over their bottom.
void TestWriteTallet::cardsStayClearOfTheStripsScrollBar()
{
    ShiftTemplateStrip strip;
    QList<ShiftTemplateItem> items;
    for (const char *name : {"A", "B", "C", "D", "E", "F"})
        items.append(templateItem(name));
    // Six cards in a 600 px strip need the horizontal scroll bar.
    strip.setTemplates(items);
    strip.resize(600, strip.height());
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    auto *scroll = strip.findChild<QScrollArea *>();
    QVERIFY(scroll);
    QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
    for (const ShiftTemplateCard *card : strip.cards()) {
        // Each card's box in viewport coordinates; its bottom must be above the viewport's height,
        // which ends where the scroll bar begins.
        const QRect box(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
        QVERIFY2(box.bottom() < scroll->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(box.bottom()).arg(scroll->viewport()->height())));
    }
}

void TestWriteTallet::reorderWritesOnceAndAnOpenFormKeepsItsTemplate()
{
    WriteFixture fixture;
    QVERIFY(fixture.storeTemplates({templateItem("A"), templateItem("B"), templateItem("C")}));
    DesktopWriteTallet *page = fixture.page();
    // B's form opens before the move, holding B as it stood at order 2.
    ShiftTemplateAdd::open(held().at(1));
    ShiftTemplateAdd *formB = topForm(fixture);
    fixture.recorder->clear();

    // Dropping card 0 on place 3 moves A to the end, and exactly one record.new carries the whole
    // reordered list.
    page->panel()->strip()->drop(0, 3);
    QTRY_COMPARE(names(held()), QStringList({"B/1", "C/2", "A/3"}));
    QCOMPARE(fixture.sent("record.new").size(), 1);
    QCOMPARE(names(sentList(fixture.sent("record.new").first())), QStringList({"B/1", "C/2", "A/3"}));
    QCOMPARE(page->panel()->strip()->cards().at(2)->item().name, QStringLiteral("A"));

    // Waits for the reorder write to end, so the rename is built on the stored order.
    QTRY_VERIFY(!ShiftTemplateWrites::pending());
    formB->nameField()->setText("B2");
    // setText does not emit textEdited, so it is emitted here by hand, as typing would.
    Q_EMIT formB->nameField()->textEdited("B2");
    formB->save();
    // B keeps place 1 under its new name, although the form opened when B was second.
    QTRY_COMPARE(names(held()), QStringList({"B2/1", "C/2", "A/3"}));
}

void TestWriteTallet::twoNewFormsKeepBoth()
{
    WriteFixture fixture;
    QVERIFY(fixture.storeTemplates({templateItem("A")}));
    ShiftTemplateAdd::open();
    ShiftTemplateAdd *first = topForm(fixture);
    ShiftTemplateAdd::open();
    // A second open() with no template gives a second window, not the first one again.
    ShiftTemplateAdd *second = topForm(fixture);
    QVERIFY(first != second);
    fixture.recorder->clear();
    first->state().setName("X");
    second->state().setName("Y");
    first->save();
    // The second goes once the first is stored, built on the document the service answered with.
    second->save();
    // Right after both saves a write is still pending; the end result holds both names and took
    // two writes.
    QVERIFY(ShiftTemplateWrites::pending());
    QTRY_COMPARE(names(held()), QStringList({"A/1", "X/2", "Y/3"}));
    QTRY_VERIFY(!ShiftTemplateWrites::pending());
    QCOMPARE(fixture.sent("record.new").size(), 2);
}

void TestWriteTallet::deletingTemplates()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    const QString veli = fixture.addEmployee("e2", "veli", 150);
    // A selects ali and B selects veli.
    QVERIFY(fixture.storeTemplates({templateItem("A", {ali}), templateItem("B", {veli})}));
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().applyTemplate(held().first());
    settle();
    QTRY_COMPARE(page->state().selectedIds(), QStringList{ali});

    // Accepts the modal confirmation that deleteShortcut opened.
    auto confirm = [&] {
        auto *dialog = qobject_cast<CustomConfirmDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->handleOkButtonClick();
    };
    page->panel()->deleteShortcut(0);
    QTRY_VERIFY(QApplication::activeModalWidget());
    confirm();
    QTRY_COMPARE(names(held()), QStringList({"B/1"}));
    // A break change keeps the crew chosen; the remaining template chooses when it is applied.
    ShiftTemplateItem plan = TimeSelectFormState::timePlanOf(page->panel()->state().ledgerRecord());
    plan.breakTime = "00:30";
    page->panel()->state().setTimePlan(plan);
    QVERIFY(fixture.waitIdle(page));
    QCOMPARE(page->state().selectedIds(), QStringList{ali});
    // Applying B, the only template left, replaces the selection with veli.
    page->panel()->state().applyTemplate(held().first());
    QTRY_COMPARE(page->state().selectedIds(), QStringList{veli});

    // The first delete's write must end first; the second then empties the list and sends an empty
    // array.
    QTRY_VERIFY(!ShiftTemplateWrites::pending());
    page->panel()->deleteShortcut(0);
    QTRY_VERIFY(QApplication::activeModalWidget());
    confirm();
    QTRY_VERIFY(held().isEmpty());
    QCOMPARE(fixture.sent("record.new").last().value("record").toObject().value("list"),
             QJsonValue(QJsonArray()));
    QTRY_VERIFY(page->panel()->strip()->cards().isEmpty());
    QWidget *add = page->panel()->strip()->newCard();
    // Centred once the strip has laid out its last card's removal.
    QTRY_VERIFY(qAbs(add->geometry().center().x() - add->parentWidget()->width() / 2) <= 2);
}

void TestWriteTallet::failedReorderShowsTheStoredOrder()
{
    WriteFixture fixture;
    QVERIFY(fixture.storeTemplates({templateItem("A"), templateItem("B"), templateItem("C")}));
    DesktopWriteTallet *page = fixture.page();
    fixture.recorder.reset();
    fixture.proxy.reset(); // the service can no longer be reached
    // The drop reorders the cards on screen; once the write ends without the service, which may
    // take up to 35 s, the strip shows the stored A, B, C again.
    page->panel()->strip()->drop(0, 3);
    QTRY_VERIFY_WITH_TIMEOUT(!ShiftTemplateWrites::pending(), 35000);
    QStringList shown;
    for (ShiftTemplateCard *card : page->panel()->strip()->cards())
        shown.append(card->item().name.value_or(QString()));
    QCOMPARE(shown, QStringList({"A", "B", "C"}));
}

void TestWriteTallet::changesMadeWhileOneIsOnItsWayAreAllStored_data()
{
    // Each step is one change of the document: "delete N", "new N", "rename N M" through a form,
    // "move N to" as a drop on place `to` of the strip.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("stored");
    // Each row's stored list is what held() shows after every answer; e.g. moving C to 0 gives C,
    // A, B, and deleting A then leaves C/1, B/2.
    QTest::newRow("two deletes") << QStringList{"delete A", "delete B"} << QStringList{"C/1"};
    QTest::newRow("a delete, then a new template")
        << QStringList{"delete A", "new X"} << QStringList({"B/1", "C/2", "X/3"});
    QTest::newRow("an edit, then a move")
        << QStringList{"rename B B2", "move A 3"} << QStringList({"B2/1", "C/2", "A/3"});
    QTest::newRow("a move, then a delete of the moved row's neighbour")
        << QStringList{"move C 0", "delete A"} << QStringList({"C/1", "B/2"});
    // Adding X gives A, B, C, X, deleting B gives A, C, X, and moving C to 0 gives C/1, A/2, X/3.
    QTest::newRow("three at once") << QStringList{"new X", "delete B", "move C 0"}
                                   << QStringList({"C/1", "A/2", "X/3"});
}

void TestWriteTallet::changesMadeWhileOneIsOnItsWayAreAllStored()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, stored);
    WriteFixture fixture;
    QVERIFY(fixture.storeTemplates({templateItem("A"), templateItem("B"), templateItem("C")}));
    DesktopWriteTallet *page = fixture.page();
    ShiftTemplateListView *panel = page->panel();
    fixture.recorder->clear();

    // Every step is taken before the service has answered the one before it.
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == u"delete") {
            // cardOf reads the strip as it shows now, so each step finds its card after earlier
            // unanswered steps have moved or removed others.
            CustomConfirmDialog *dialog = panel->deleteShortcut(cardOf(panel, words[1]));
            QVERIFY(dialog);
            dialog->handleOkButtonClick();
        } else if (words[0] == u"new") {
            ShiftTemplateAdd::open();
            ShiftTemplateAdd *form = topForm(fixture);
            QVERIFY(form);
            form->state().setName(words[1]);
            form->save();
        } else if (words[0] == u"rename") {
            // The form opens on the template as the strip shows it, which may still be unstored.
            ShiftTemplateAdd::open(panel->strip()->templates().value(cardOf(panel, words[1])));
            ShiftTemplateAdd *form = topForm(fixture);
            QVERIFY(form);
            form->state().setName(words[2]);
            form->save();
        } else if (words[0] == u"move") {
            // move takes the card's current place and drops it on place `to`.
            panel->strip()->drop(cardOf(panel, words[1]), words[2].toInt());
        }
    }
    QTRY_COMPARE(names(held()), stored);
    QTRY_VERIFY(!ShiftTemplateWrites::pending());
    // One record.new per step: no change is merged into another or lost.
    QCOMPARE(fixture.sent("record.new").size(), steps.size());
}

void TestWriteTallet::waitingChangeEndsWithTheSession()
{
    WriteFixture fixture;
    QVERIFY(fixture.storeTemplates({templateItem("A"), templateItem("B"), templateItem("C")}));
    DesktopWriteTallet *page = fixture.page();
    fixture.recorder->clear();
    // deleteShortcut returns its dialog, confirmed here at once without waiting for the modal.
    page->panel()->deleteShortcut(0)->handleOkButtonClick();
    page->panel()->deleteShortcut(1)->handleOkButtonClick();
    // Signed out before the first write is answered: the second change belongs to the session that
    // ended and is never sent.
    setSessionToken(QString());
    QTRY_VERIFY(!ShiftTemplateWrites::pending());
    QCOMPARE(fixture.sent("record.new").size(), 1);
}

void TestWriteTallet::dialogAndHelpCloseWhenTheSessionEnds()
{
    SignInFixture fixture;
    DesktopWriteTallet *page = bulkPageWithTemplates(fixture);
    QVERIFY(page);
    fixture.useProxy();
    page->panel()->openHelp();
    // A QPointer becomes null when its object is destroyed, which is how the test sees the help,
    // dialog and panel go.
    const QPointer<AnchoredPopup> help = page->panel()->helpMenuController().popup();
    QVERIFY(help);
    const QPointer<CustomConfirmDialog> dialog = page->panel()->deleteShortcut(0);
    QVERIFY(dialog);

    // The session ends beneath the open dialog and help; the panel goes with the home frame, and
    // what it opened over the window goes with it.
    const QPointer<ShiftTemplateListView> panel = page->panel();
    // Logging out shows an alert, and its confirm button must be clicked before the login home
    // appears.
    LoginFunctions().logout();
    AnimatedAlertDialog *alert = nullptr;
    QTRY_VERIFY((alert = fixture.root()->findChild<AnimatedAlertDialog *>()));
    alert->confirmButton()->click();
    QTRY_VERIFY(fixture.loginHome());
    QTRY_VERIFY(!panel);
    QTRY_VERIFY(!dialog);
    QTRY_VERIFY(!help);
    // No request to local_sync was recorded, so the dialog that was open wrote nothing as it
    // closed.
    for (const RecordedRequest &request : fixture.recorder().requests())
        QVERIFY(request.data.value("collection").toString() != u"local_sync");
}

void TestWriteTallet::closingTheWindowEndsTheTemplateWrites_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("answered while the window waits") << true;
    QTest::newRow("answer later than the window waits") << false;
}

void TestWriteTallet::closingTheWindowEndsTheTemplateWrites()
{
    QFETCH(bool, answered);
    SignInFixture fixture;
    DesktopWriteTallet *page = bulkPageWithTemplates(fixture);
    QVERIFY(page);
    fixture.useProxy();
    // With a 300 ms delay the answer arrives while the closing window waits; when held, it never
    // arrives.
    if (answered)
        fixture.proxy().delayAction("record.new", std::chrono::milliseconds(300));
    else
        fixture.proxy().holdAction("record.new");
    ShiftTemplateAdd::open();
    ShiftTemplateAdd *form = topForm();
    QVERIFY(form);
    form->state().setName("X");
    form->save();
    // Two changes: X saved and A deleted, so one is still pending when close() comes.
    page->panel()->deleteShortcut(cardOf(page->panel(), "A"))->handleOkButtonClick();
    QVERIFY(ShiftTemplateWrites::pending());

    // The program quits with its window: the writes end first, answered or dropped, while the
    // network is still there.
    fixture.root()->close();
    // Right after close() returns nothing is running: closing itself has waited for the writes or
    // dropped them.
    QVERIFY(!LastingRequests::running());
    QVERIFY(!ShiftTemplateWrites::pending());
    if (answered) {
        // When answered, the stored result holds both changes: A is gone and X is appended after B
        // and C.
        QCOMPARE(names(ShiftTemplateWrites::stored().list.value_or(QList<ShiftTemplateItem>())),
                 QStringList({"B/1", "C/2", "X/3"}));
    }
}

void TestWriteTallet::weightedHours_data()
{
    QTest::addColumn<ShiftTemplateItem>("item");
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("amount");
    ShiftTemplateItem overtime = templateItem("o");
    overtime.wageMultiplier = 1.5;
    overtime.isOvertime = true;
    overtime.overtimeMultiplier = 2.0;
    // 18 weighted hours at a rate of 150 gives 2700.
    QTest::newRow("x1.5 and overtime x2") << overtime << 18.0 << 150.0 << 2700.0;
    ShiftTemplateItem half = templateItem("h", {}, "07:30");
    half.endTime = "16:30";
    half.breakTime = "00:30";
    half.wageMultiplier = 1.5;
    // 07:30 to 16:30 is 9 hours, less a 0.5 hour break gives 8.5, and × 1.5 gives 12.75; at 10
    // that is 127.5.
    QTest::newRow("07:30-16:30 break 00:30 x1.5") << half << 12.75 << 10.0 << 127.5;
    ShiftTemplateItem short_ = templateItem("s");
    short_.endTime = "08:30";
    short_.breakTime = "00:00";
    // 2.675 exactly: half a cent goes up, whatever the binary nearest to 2.675 is.
    QTest::newRow("half an hour at 5.35") << short_ << 0.5 << 5.35 << 2.68;
    ShiftTemplateItem awkward = templateItem("a");
    awkward.endTime = "16:30";
    // 249.975 exactly: the entry form stores the same 249.98.
    QTest::newRow("7.5 hours at 33.33") << awkward << 7.5 << 33.33 << 249.98;
    ShiftTemplateItem night = templateItem("n", {}, "22:00");
    night.endTime = "06:00";
    night.breakTime = "00:00";
    // 22:00 to 06:00 crosses midnight and counts as 8 hours, not a negative span.
    QTest::newRow("night shift") << night << 8.0 << 1.0 << 8.0;
}

void TestWriteTallet::weightedHours()
{
    QFETCH(ShiftTemplateItem, item);
    QFETCH(double, hours);
    QFETCH(double, rate);
    QFETCH(double, amount);
    ShiftTemplateListState panel;
    DesktopWriteTalletState page;
    // Wired by hand, so the page state receives what the panel reports without a page widget.
    connect(&panel, &ShiftTemplateListState::reported, &page,
            [&](const LedgerModel &entry, const std::optional<QStringList> &ids) { page.onReport(entry, ids); });
    panel.applyTemplate(item);
    // Lets the report reach the page before the hours are compared.
    settle();
    QCOMPARE(panel.ledgerRecord().workHours, hours);
    QCOMPARE(page.ledgerRecord().workHours, hours);
    EmployeeModel employee;
    employee.hourlyRates = CurrencyRates{.tryAmount = rate};
    // The amount is compared as Money, to the cent, so the rounding shown in the rows is checked.
    QCOMPARE(page.calculateHourlyWage(employee), Money::fromDouble(amount));
}

// A selected employee's row shows the prepared entry's chips: side by side where the row is wide,
// one under the other where it is narrow, the row then as high as its chips need; none is dropped.
void TestWriteTallet::rowChipsWrapAndTheRowGrows()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    DesktopWriteTallet *page = fixture.page();
    ShiftTemplateItem overtime = templateItem("A");
    overtime.isOvertime = true;
    overtime.overtimeStartTime = QStringLiteral("18:00");
    overtime.overtimeEndTime = QStringLiteral("21:00");
    overtime.overtimeMultiplier = 1.5;
    // The overtime plan gives a selected row two chips.
    page->panel()->state().applyTemplate(overtime);
    settle();
    page->state().toggleSelection(ali);
    // talletList0 is the list shown for model 0, the tab of employees without a timesheet.
    auto *list = page->findChild<QListView *>(QStringLiteral("talletList0"));
    QVERIFY(list);
    const QModelIndex row = page->model(0)->index(0, 0);
    QStyleOptionViewItem option;
    option.initFrom(list);
    // placedChips lays the chips out for a given width; at 900 px both chips share one top.
    const QList<TalletEmployeeDelegate::Chip> wide = TalletEmployeeDelegate::placedChips(option, row, 900);
    QCOMPARE(wide.size(), 2);
    QCOMPARE(wide.first().rect.top(), wide.last().rect.top());

    // Narrower, the second chip goes onto a line of its own, whole.
    int narrow = 900;
    QList<TalletEmployeeDelegate::Chip> wrapped;
    // Narrows the width 10 px at a time from 900 until the second chip moves below the first;
    // reaching 200 fails the test.
    for (; narrow > 200; narrow -= 10) {
        wrapped = TalletEmployeeDelegate::placedChips(option, row, narrow);
        if (wrapped.last().rect.top() != wrapped.first().rect.top())
            break;
    }
    QVERIFY(narrow > 200);
    QCOMPARE(wrapped.size(), 2);
    QCOMPARE(wrapped.last().rect.left(), wrapped.first().rect.left());
    QVERIFY(wrapped.last().rect.top() > wrapped.first().rect.bottom());
    // The wrapped chip keeps its full width and lines up with the first on the left.
    QCOMPARE(wrapped.last().rect.width(), wide.last().rect.width());

    // The list measures the row again at its width.
    list->resize(narrow + list->width() - list->viewport()->width(), list->height());
    QTRY_VERIFY(list->visualRect(row).height() > TalletEmployeeDelegate::kRowHeight);
}

void TestWriteTallet::saveWritesTheSelection()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    const QString veli = fixture.addEmployee("e2", "veli", 100);
    DesktopWriteTallet *page = fixture.page();
    // The model tester checks model 0's indexes and signals through every change below.
    QAbstractItemModelTester tester(page->model(0));
    QCOMPARE(page->panel()->state().ledgerRecord().workHours, 8.0);
    // Save stays disabled while there is no project and no selection.
    QVERIFY(!page->saveButton()->isEnabled());
    page->panel()->state().setProjectId("projects/p1");
    settle();
    page->state().toggleSelection(veli);
    // Selected rows come first, so veli, picked first, leads ali.
    QCOMPARE(page->model(0)->ids(), QStringList({veli, ali})); // selected first
    page->state().toggleSelection(ali);
    QVERIFY(page->saveButton()->isEnabled());
    // 8 hours × 150 = 1,200, shown in lira.
    QCOMPARE(TalletEmployeeDelegate::amountText(page->state(), *page->state().employee(ali)),
             QStringLiteral("₺1,200.00"));
    // The ledger record's day as milliseconds since the epoch, which is stored as a double.
    const qint64 day = qint64(page->panel()->state().ledgerRecord().date.toDouble());
    fixture.recorder->clear();

    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QVERIFY(fixture.waitIdle(page));
    const QList<QJsonObject> writes = fixture.sent("record.new");
    QCOMPARE(writes.size(), 1);
    // One request covers both employees: _employees carries _from, hourly_wage, value and currency
    // for each, in selection order, while the shared record carries neither _from nor value.
    const QJsonArray items = writes.first().value("_employees").toArray();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].toObject().value("_from").toString(), veli);
    QCOMPARE(items[1].toObject(),
             QJsonObject({{"_from", ali}, {"hourly_wage", 150}, {"value", 1200}, {"currency", "TRY"}}));
    QCOMPARE(writes.first().value("date").toArray(), QJsonArray({day}));
    const QJsonObject record = writes.first().value("record").toObject();
    QVERIFY(!record.contains("_from") && !record.contains("value"));
    QCOMPARE(record.value("tags"), QJsonValue(QJsonArray{"tallet"}));

    // Once the writes come back there are two day records; both employees move to model 1, the
    // selection clears, and the description keeps its default text.
    QTRY_COMPARE(page->state().dayRecords().size(), 2);
    const LedgerModel stored = page->state().recordsOf(ali).first();
    QCOMPARE(stored.workHours, 8.0);
    QCOMPARE(stored.tags.value_or(QJsonArray()), QJsonArray{"tallet"});
    QCOMPARE(stored.description.toString(), QStringLiteral("Tallet Girişi"));
    QCOMPARE(qint64(stored.date.toDouble()), day);
    QVERIFY(page->state().isWritten(ali));
    QVERIFY(page->state().selectedIds().isEmpty());
    QCOMPARE(page->model(1)->ids(), QStringList({ali, veli}));
    QVERIFY(!page->saveButton()->isEnabled());
    QCOMPARE(page->panel()->descriptionField()->toPlainText(), QStringLiteral("Tallet Girişi"));
}

void TestWriteTallet::descriptionTypedJustBeforeSaveIsStored()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().setProjectId("projects/p1");
    settle();
    page->state().toggleSelection(ali);
    page->panel()->descriptionField()->setPlainText("Kalıp işleri");
    QTest::qWait(1000);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.sent("record.new").size(), 1);
    // The description set as plain text, with no typing, is still the one in the sent record.
    QCOMPARE(fixture.sent("record.new").first().value("record").toObject().value("description").toString(),
             QStringLiteral("Kalıp işleri"));
}

// Employees written during a run arrive by push and are appended to the list; the next sign-in
// loads the list from the service. The page lists them in the same order both times.
void TestWriteTallet::orderKeptAfterANewSignIn()
{
    WriteFixture fixture;
    TestClient manager(fixture.service->url(), fixture.service->token());
    QStringList written;
    for (const char *name : {"ali", "veli", "ayşe"}) {
        // Each employee is created a minute after the one before, so their creation times differ.
        Clock::setNow(Clock::now().addSecs(60));
        const TestClient::Reply reply = manager.run(
            "record.new",
            {{"collection", "employees"},
             {"record", QJsonObject{{"name", name}, {"hourly_rates", QJsonObject{{"TRY", 100}}}}}});
        QVERIFY2(reply.errorCode().isEmpty(), qPrintable(reply.errorCode()));
        // Waits for the push to add the employee to the shared list, and takes its id from the
        // end.
        QTRY_COMPARE(employeeList().value().size(), written.size() + 1);
        written.append(employeeList().value().last()->id.value_or(QString()));
    }
    DesktopWriteTallet *page = fixture.page();
    const QStringList before = page->model(0)->ids();
    QCOMPARE(before.size(), 3);

    QObject context;
    bool loaded = false;
    // A full reload, as at sign-in; `loaded` is set by the done callback, and the future ends with
    // it.
    QFuture<void> done = CollectionService().fetchAllLists(
        &context, [](const QStringList &) {}, [&] { loaded = true; });
    QTRY_VERIFY(done.isFinished());
    QVERIFY(loaded);
    settle();
    QCOMPARE(page->model(0)->ids(), before);
    // Newest first, as the list loads.
    QCOMPARE(before, (QStringList{written.at(2), written.at(1), written.at(0)}));
}

void TestWriteTallet::listingFollowsCurrencyAndVisibility()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    const QString veli = fixture.addEmployee("e2", "veli", 120);
    const QString ayse = fixture.addEmployee("e3", "ayşe", 110);
    const QString dollar = fixture.addEmployee("e4", "john", 0);
    auto john = std::make_shared<EmployeeModel>(*employeeList().at(3));
    john->hourlyRates = CurrencyRates{.usdAmount = 20.0};
    employeeList().replaceAt(3, john);
    DesktopWriteTallet *page = fixture.page();
    // With TRY chosen, only employees holding a TRY rate are listed; john has only a USD rate and
    // is in neither tab.
    QCOMPARE(page->model(0)->ids(), QStringList({ali, veli, ayse}));
    QVERIFY(!page->model(1)->ids().contains(dollar));
    // Switching to USD lists john alone, and the choice is kept in the settings.
    page->panel()->state().setCurrency("USD");
    settle();
    QCOMPARE(page->model(0)->ids(), QStringList{dollar});
    QCOMPARE(settings().selectedCurrency(), QStringLiteral("USD"));
    page->panel()->state().setCurrency("TRY");
    settle();

    // A sub-user who may see two employees; select-all takes at most them, amounts are hidden.
    setUserRoles({"write_tallet"});
    // The employees field of the current user data lists whom the sub-user may see.
    currentUserData().replaceAll({{"employees", QJsonArray{ali, veli}}});
    settle();
    QCOMPARE(page->model(0)->ids(), QStringList({ali, veli}));
    page->selectAllButton()->click();
    QCOMPARE(page->state().selectedIds(), QStringList({ali, veli}));
    QCOMPARE(TalletEmployeeDelegate::amountText(page->state(), *page->state().employee(ali)), QString());
    page->selectAllButton()->click();
    QVERIFY(page->state().selectedIds().isEmpty());
    // The roles are global, so they are cleared before the next test.
    setUserRoles({});
}

void TestWriteTallet::deleteArchivesTheFirstRecordOfTheDay()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    // The start of the pinned day; the two entries fall 1 s and 2 s after it.
    const qint64 day = QDate(2025, 6, 11).startOfDay().toMSecsSinceEpoch();
    const QString first = fixture.seedEntry(ali, day + 1000, "t1");
    fixture.seedEntry(ali, day + 2000, "t2");
    DesktopWriteTallet *page = fixture.page();
    QCOMPARE(page->model(1)->ids(), QStringList{ali});
    // The delete control on ali's row in the written tab; two clicks on its current button confirm
    // the delete.
    auto *button = page->list(1)->indexWidget(page->model(1)->index(0))->findChild<ConfirmButton *>();
    QVERIFY(button);

    // Without the permission the confirmation sends nothing.
    setUserRoles({"write_tallet"});
    button->currentButton()->click();
    button->currentButton()->click();
    QTest::qWait(100);
    QVERIFY(fixture.sent("ledger.archive").isEmpty());
    setUserRoles({});

    button->currentButton()->click();
    button->currentButton()->click();
    QVERIFY(fixture.waitIdle(page));
    QTRY_COMPARE(fixture.sent("ledger.archive").size(), 1);
    // Only the first entry of the day, t1, is archived; t2 remains, so ali still counts as
    // written.
    QCOMPARE(fixture.sent("ledger.archive").first(),
             QJsonObject({{"collection", "ledger"}, {"ids", QJsonArray{first}}}));
    QTRY_COMPARE(page->state().dayRecords().size(), 1);
    QVERIFY(page->state().isWritten(ali));
}

void TestWriteTallet::subUserWritesAndDeletesByTheirKeys()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    const QString veli = fixture.addEmployee("e2", "veli", 100);
    const qint64 day = QDate(2025, 6, 11).startOfDay().toMSecsSinceEpoch();
    fixture.seedEntry(veli, day + 1000, "t1");
    // The page's own key: saving works; no delete key: the confirmation sends nothing.
    fixture.signInAsSubUser({"menu_write_tallet"});
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().setProjectId("projects/p1");
    settle();
    page->state().toggleSelection(ali);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QVERIFY(fixture.waitIdle(page));
    QTRY_VERIFY(page->state().isWritten(ali));

    const int row = page->model(1)->ids().indexOf(veli);
    QVERIFY(row >= 0);
    auto *button = page->list(1)->indexWidget(page->model(1)->index(row))->findChild<ConfirmButton *>();
    QVERIFY(button);
    button->currentButton()->click();
    button->currentButton()->click();
    QTest::qWait(100);
    QVERIFY(fixture.sent("ledger.archive").isEmpty());

    // With the delete key the same confirmation archives the entry.
    fixture.signInAsSubUser({"menu_write_tallet", "employee_delete_tallet"});
    button->currentButton()->click();
    button->currentButton()->click();
    QVERIFY(fixture.waitIdle(page));
    // Veli's only entry is archived, so he no longer counts as written.
    QTRY_VERIFY(!page->state().isWritten(veli));
}

void TestWriteTallet::selectionLeftOutOnceArchived()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    const QString veli = fixture.addEmployee("e2", "veli", 150);
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().setProjectId("projects/p1");
    settle();
    page->selectAllButton()->click();
    auto archived = std::make_shared<EmployeeModel>(*employeeList().at(1));
    archived->archived = true;
    employeeList().replaceAt(1, archived); // as a push would
    // Veli is still selected but now archived, and only ali is sent.
    page->save();
    QTRY_COMPARE(fixture.sent("record.new").size(), 1);
    const QJsonArray items = fixture.sent("record.new").first().value("_employees").toArray();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].toObject().value("_from").toString(), ali);
    Q_UNUSED(veli);
}

void TestWriteTallet::unreadableTemplateTimeDisablesSave()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    DesktopWriteTallet *page = fixture.page();
    page->panel()->state().setProjectId("projects/p1");
    settle();
    // 8.00 is not an HH:MM time: the template still selects ali, but save stays disabled with the
    // hint shown, and calling save() directly sends nothing.
    ShiftTemplateItem broken = templateItem("bozuk", {ali}, "8.00");
    broken.projectId = "projects/p1";
    page->panel()->state().applyTemplate(broken);
    QTRY_COMPARE(page->state().selectedIds(), QStringList{ali});
    QVERIFY(!page->saveButton()->isEnabled());
    QVERIFY(page->saveHint()->isVisible());
    QCOMPARE(page->saveHint()->text(), QStringLiteral("Geçersiz saat bilgisi"));
    page->save();
    QTest::qWait(100);
    QVERIFY(fixture.sent("record.new").isEmpty());
}

void TestWriteTallet::everyoneWrittenDimsTheHeader()
{
    WriteFixture fixture;
    const QString ali = fixture.addEmployee("e1", "ali", 150);
    fixture.addEmployee("e2", "old", 150, true);
    const qint64 day = QDate(2025, 6, 11).startOfDay().toMSecsSinceEpoch();
    DesktopWriteTallet *page = fixture.page();
    // The header counts carry an opacity effect: 1.0 while someone is unwritten and 0.5 once none
    // is left.
    auto opacity = [page] {
        return static_cast<QGraphicsOpacityEffect *>(page->headerCounts()->graphicsEffect())->opacity();
    };
    QCOMPARE(opacity(), 1.0);
    fixture.seedEntry(ali, day + 5000, "t1");
    // Reloads the day's entries, so the seeded one counts.
    page->state().getLastTallet();
    QVERIFY(fixture.waitIdle(page));
    QCOMPARE(opacity(), 0.5);
    QCOMPARE(page->emptyLabel(0)->text(), QStringLiteral("Tallet yazılmamış personel bulunmamaktadır."));
}

// A switch of language while the page, its help and a template form are open.
void TestWriteTallet::textsFollowTheLanguage()
{
    WriteFixture fixture;
    QVERIFY(fixture.storeTemplates({templateItem("A")}));
    DesktopWriteTallet *page = fixture.page();
    page->panel()->openHelp();
    auto *help = page->window()->findChild<ShortcutHelpWidget *>();
    QVERIFY(help);
    // The fourth help text is the new-shortcut label.
    QCOMPARE(help->texts().at(3), QStringLiteral("Yeni Kısayol"));
    ShiftTemplateAdd::open();
    ShiftTemplateAdd *form = topForm(fixture);
    QVERIFY(form);
    ResizableWindow *window = ResizableWindow::of(form);
    QCOMPARE(window->title(), QStringLiteral("Yeni Kısayol Oluştur"));

    {
        // The English texts hold while this object lives; at the end of the block the Turkish
        // texts come back, in the open window's title as well.
        EnglishTables english;
        QVERIFY(page->tabBar()->tabText(0).startsWith("No Timesheet ("));
        QVERIFY(page->tabBar()->tabText(1).startsWith("Timesheet Written ("));
        QCOMPARE(page->saveButton()->text(), QStringLiteral("Save"));
        // An unreadable template applied while English is active shows the English hint.
        page->panel()->state().applyTemplate(templateItem("bozuk", {}, "8.00"));
        QTRY_COMPARE(page->saveHint()->text(), QStringLiteral("Invalid time"));
        QCOMPARE(help->texts().at(3), QStringLiteral("New Shortcut"));
        QCOMPARE(qobject_cast<QToolButton *>(page->panel()->strip()->newCard())->text(),
                 QStringLiteral("New Shortcut"));
        QCOMPARE(window->title(), QStringLiteral("Create New Shortcut"));
    }
    QCOMPARE(page->saveButton()->text(), QStringLiteral("Kaydet"));
    QCOMPARE(window->title(), QStringLiteral("Yeni Kısayol Oluştur"));
}

void TestWriteTallet::closingAsksBeforeDroppingInput_data()
{
    QTest::addColumn<bool>("editing");  // a stored template, else a new one
    QTest::addColumn<QString>("typed"); // typed after the name, if anything
    QTest::addColumn<bool>("escape");   // closed with Escape, else with the close button
    QTest::newRow("new, nothing typed") << false << QString() << false;
    QTest::newRow("new, typed") << false << QStringLiteral(" gece") << false;
    QTest::newRow("edited, nothing typed, Escape") << true << QString() << true;
    QTest::newRow("edited, typed, Escape") << true << QStringLiteral(" gece") << true;
}

// A new template starts with its default name, times and colour and the last selected project:
// none of them counts as input.
void TestWriteTallet::closingAsksBeforeDroppingInput()
{
    QFETCH(bool, editing);
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    WriteFixture fixture;
    // A project list of one, also saved as last selected, so a new form fills it in; the guard
    // clears both afterwards.
    auto bridge = std::make_shared<ProjectModel>();
    bridge->id = "projects/p1";
    bridge->name = "köprü";
    projectList().replaceAll({bridge});
    settings().setLastSelectedProjectId("projects/p1");
    const auto restore = qScopeGuard([] {
        projectList().replaceAll({});
        settings().setLastSelectedProjectId({});
    });
    if (editing) {
        QVERIFY(fixture.storeTemplates({templateItem("A")}));
        ShiftTemplateAdd::open(held().first());
    } else {
        ShiftTemplateAdd::open();
    }
    ShiftTemplateAdd *form = topForm(fixture);
    QVERIFY(form);
    // Waits for the form to take the project, so it is part of the starting state before anything
    // is typed.
    QTRY_COMPARE(form->state().item().projectId, QStringLiteral("projects/p1"));
    fixture.recorder->clear();
    const QString name = form->nameField()->text() + typed;
    if (!typed.isEmpty()) {
        // Moves the cursor to the end with no selection, so the typed text follows the name.
        form->nameField()->end(false);
        QTest::keyClicks(form->nameField(), typed);
    }
    // Closes the last window by Escape or by its close button; a question is expected only when
    // text was typed, and the callback compares the name field with the name plus the typed text.
    UnsavedInputCheck::check(fixture.mdi.windows().constLast(), escape, !typed.isEmpty(),
                             [&] { QCOMPARE(form->nameField()->text(), name); });
    // A failure inside the check ends the test here, before the last compare.
    if (QTest::currentTestFailed())
        return;
    // Closing wrote nothing.
    QCOMPARE(fixture.sent("record.new").size(), 0);
}

CORVANA_QTEST_MAIN(test_write_tallet, TestWriteTallet)
#include "test_write_tallet.moc"
