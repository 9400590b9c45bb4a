/*
 * Tests for the window layer of the shell: forms opened as cards over the home frame, sized from a
 * size stored per kind in the local store, clamped to the 1280 × 800 frame, and kept to one window
 * per reference key. Further tests cover the resize grips and the delayed save of the size,
 * closing by key, close icon or Escape, windows dragged out of view, and clicks beside a window.
 * They also cover the phone layout, which pushes a form as a route instead of a window, and the
 * conflict question after a failed save. Windows open through the shared mdiController on a frame
 * from m_fixture->openHome(). Its window list is ordered so that the last entry is the one on top.
 */
#include "test_shell.h"

#include "shell/controls/custom_save_button.h"
#include "shell/controls/date_field.h"
#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/side_bar.h"
#include "shell/home/side_bar_entry.h"
#include "shell/mdi/close_window.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/phone_form_page.h"
#include "shell/mdi/resizable_window.h"
#include "shell/mdi/resize_grip.h"
#include "shell/navigator/route_stack.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The stored size of the test form's kind lives under "TestForm" whatever the reference key
// (TestFormA, TestFormB), and is empty until something saves it.
QString storedSize()
{
    return LocalDB::instance().store().value(QStringLiteral("TestForm")).toString();
}

// Opens a 700 × 500 test form under `refKey` and answers its window.
ResizableWindow *openForm(const QString &key, const QString &refKey, WindowOptions options = {})
{
    // Everything except the keys and options is fixed. Given 700 then 500, the window comes out
    // 500 wide and 700 high. The lowercase title is shown title-cased.
    mdiController().addWindow(key, new TestForm, refKey, QString(), QStringLiteral("çalışan ekle"), 700, 500,
                              options);
    // Null when addWindow kept no window under this key.
    return mdiController().windowWithKey(key);
}

// Matches the grip's edge set exactly, so a corner grip answers only to both its edges. Answers
// null when none matches.
ResizeGrip *grip(ResizableWindow *window, Qt::Edges edges)
{
    for (ResizeGrip *grip : window->findChildren<ResizeGrip *>())
        if (grip->edges() == edges)
            return grip;
    return nullptr;
}

} // namespace

void TestShell::windowOpensClampedAndCentred_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("position");
    // The card adds 48 across and 37 down (title bar, padding; this form has no bottom actions) and
    // keeps 8 pixels from every edge of the 1280 × 800 frame.
    QTest::newRow("nothing stored") << QString() << QSizeF(500, 700) << QPointF(366, 8);
    // 900 high would overflow: 800 − 8 − 8 − 37 = 747. Width 600 centres at (1280 − 600 − 48) / 2
    // = 316.
    QTest::newRow("tall stored size")
        << QStringLiteral(R"({"height":900.0,"width":600.0})") << QSizeF(600, 747) << QPointF(316, 8);
    // 1300 wide is cut to 1280 − 16 − 48 = 1216, which leaves x at 8.
    QTest::newRow("wide stored size")
        << QStringLiteral(R"({"height":700.0,"width":1300.0})") << QSizeF(1216, 700) << QPointF(8, 8);
    // A value that is not a size object, JSON that does not parse, or a height given as text all
    // leave the requested 500 × 700. The valid width 600 in the text-height row is dropped with
    // it.
    QTest::newRow("zero") << QStringLiteral("0") << QSizeF(500, 700) << QPointF(366, 8);
    QTest::newRow("broken JSON") << QStringLiteral("{\"height\":9") << QSizeF(500, 700) << QPointF(366, 8);
    QTest::newRow("text height") << QStringLiteral(R"({"height":"900","width":600.0})") << QSizeF(500, 700)
                                 << QPointF(366, 8);
    // A stored size smaller than the requested one is used as it is, and x centres at (1280 − 420
    // − 48) / 2 = 406.
    QTest::newRow("small stored size")
        << QStringLiteral(R"({"height":400.0,"width":420.0})") << QSizeF(420, 400) << QPointF(406, 153.5);
}

void TestShell::windowOpensClampedAndCentred()
{
    QFETCH(QString, stored);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, position);
    // Only the "nothing stored" row carries a null string; every other row writes its text, broken
    // or not.
    if (!stored.isNull())
        LocalDB::instance().store().setValue(QStringLiteral("TestForm"), stored);
    Home *home = m_fixture->openHome();
    // The numbers in the data rows rest on this frame size.
    QCOMPARE(home->size(), QSize(1280, 800));

    ResizableWindow *window = openForm(QStringLiteral("k1"), QStringLiteral("TestFormA"));
    QVERIFY(window);
    QCOMPARE(window->windowSize(), size);
    QCOMPARE(window->position(), position);
    QCOMPARE(window->title(), QStringLiteral("Çalışan Ekle"));
    // The pop-in ends with the card shown at its place, the form exactly its size less the title.
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->pos(), position.toPoint());
    // The page fills the window less the 37-pixel title, for example 500 × 663 in the first row.
    QCOMPARE(window->page()->size(), QSize(qRound(size.width()), qRound(size.height() - 37)));
    QVERIFY(home->rect().contains(window->geometry()));
}

// Opening a form whose reference key already has a window opens nothing. The new form is destroyed
// and the existing window comes to the top, keeping its own key.
void TestShell::referenceKeyOpensOneWindow()
{
    m_fixture->openHome();
    ResizableWindow *first = openForm(QStringLiteral("k1"), QStringLiteral("EmployeeAdde1"));
    ResizableWindow *other = openForm(QStringLiteral("k2"), QStringLiteral("EmployeeAdde2"));
    QCOMPARE(mdiController().windows().last(), other);

    QPointer<QWidget> dropped = new TestForm;
    mdiController().addWindow(QStringLiteral("k3"), dropped, QStringLiteral("EmployeeAdde1"), QString(),
                              QStringLiteral("x"), 700, 500);
    // The window for "EmployeeAdde1" moves from first to last, that is, it is raised.
    QCOMPARE(mdiController().windows(), (QList<ResizableWindow *>{other, first}));
    QCOMPARE(first->key(), QStringLiteral("k1"));
    QVERIFY(!dropped);
    QVERIFY(!mdiController().windowWithKey(QStringLiteral("k3")));
}

// refKeyFor joins the kind and the record id, as in "EmployeeAddemployees/2". The two empty ids
// still give separate windows, so new records are told apart by their window keys.
void TestShell::recordsAreToldApartById()
{
    m_fixture->openHome();
    // Two records of one name, and two new records: four windows.
    for (const QString &id :
         {QStringLiteral("employees/1"), QStringLiteral("employees/2"), QString(), QString()}) {
        const QString key = MdiController::newKey();
        openForm(key, MdiController::refKeyFor(QStringLiteral("EmployeeAdd"), id, key));
    }
    QCOMPARE(mdiController().windows().size(), 4);
    const QString key = MdiController::newKey();
    openForm(key,
             MdiController::refKeyFor(QStringLiteral("EmployeeAdd"), QStringLiteral("employees/2"), key));
    // The fifth form has the same id as an open window, so the count stays 4 and that window is
    // raised.
    QCOMPARE(mdiController().windows().size(), 4);
    QCOMPARE(mdiController().windows().last()->refKey(), QStringLiteral("EmployeeAddemployees/2"));
}

// Left and top grips move the window by the drag and grow it the other way. For example, dragging
// the left grip −40 gives 540 wide at x − 40, and dragging the top grip +12 gives 688 high at y +
// 12. "raised" is whether the window ends on top.
void TestShell::resizeStepsFollowTheirEdge_data()
{
    QTest::addColumn<int>("edges");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<bool>("raised");
    QTest::newRow("right") << int(Qt::RightEdge) << QPoint(40, 0) << QSizeF(540, 700) << QPointF() << false;
    QTest::newRow("bottom") << int(Qt::BottomEdge) << QPoint(0, 30) << QSizeF(500, 730) << QPointF() << false;
    QTest::newRow("left") << int(Qt::LeftEdge) << QPoint(-40, 0) << QSizeF(540, 700) << QPointF(-40, 0)
                          << true;
    QTest::newRow("top") << int(Qt::TopEdge) << QPoint(0, 12) << QSizeF(500, 688) << QPointF(0, 12) << true;
    QTest::newRow("bottom-right") << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(20, 20) << QSizeF(520, 720)
                                  << QPointF() << false;
    QTest::newRow("top-left") << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(-20, -20) << QSizeF(520, 720)
                              << QPointF(-20, -20) << true;
}

void TestShell::resizeStepsFollowTheirEdge()
{
    QFETCH(int, edges);
    QFETCH(QPoint, drag);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, moved);
    QFETCH(bool, raised);
    m_fixture->openHome();
    ResizableWindow *window = openForm(QStringLiteral("k1"), QStringLiteral("TestFormA"));
    // A second window opened over the first makes it observable whether resizing raises the first.
    ResizableWindow *top = openForm(QStringLiteral("k2"), QStringLiteral("TestFormB"));
    QTRY_VERIFY(window->isVisible() && top->isVisible());
    const QPointF start = window->position();

    ResizeGrip *handle = grip(window, Qt::Edges(edges));
    QVERIFY(handle);
    ShellFixture::dragBy(handle, handle->rect().center(), drag);
    QCOMPARE(window->windowSize(), size);
    QCOMPARE(window->position(), start + moved);
    QCOMPARE(window->pos(), (start + moved).toPoint());
    // Only the grips that move the window raise it; right and bottom grips leave the other window
    // on top.
    QCOMPARE(mdiController().windows().last() == window, raised);

    // The size of the kind is stored once the resizing has rested for a second.
    QVERIFY(storedSize().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(
        storedSize(), QStringLiteral(R"({"height":%1.0,"width":%2.0})").arg(size.height()).arg(size.width()),
        3000);
}

void TestShell::leftEdgeStopsAtMinimumWidth()
{
    m_fixture->openHome();
    // The options set a minimum size for this window, which the drag below runs into.
    ResizableWindow *window = openForm(QStringLiteral("k1"), QStringLiteral("TestFormA"), {{}, 400, 450});
    QTRY_VERIFY(window->isVisible());
    const QPointF start = window->position();
    ResizeGrip *left = grip(window, Qt::LeftEdge);
    // 500 wide: the first 50 pixels move the left side, the rest stops at the minimum.
    ShellFixture::dragBy(left, left->rect().center(), QPoint(120, 0), 6);
    QCOMPARE(window->windowSize().width(), 450.0);
    QCOMPARE(window->position().x(), start.x() + 40);
    QCOMPARE(window->windowSize().height(), 700.0);
}

void TestShell::closeWindowStoresSizeBeforeItGoes()
{
    m_fixture->openHome();
    ResizableWindow *window = openForm(QStringLiteral("k1"), QStringLiteral("TestFormA"));
    QTRY_VERIFY(window->isVisible());
    // Leaves a pending delayed save of 533.5 wide; cancelAll drops it, so the stored value below
    // can only come from closeWindow.
    window->resizeStep(Qt::RightEdge, 33.5, 0);
    appDebouncer().cancelAll();

    QPointer<ResizableWindow> closing = window;
    closeWindow(QStringLiteral("k1"));
    // The size is stored at the moment of closing, while the window is still in the list for its
    // closing animation.
    QCOMPARE(storedSize(), QStringLiteral(R"({"height":700.0,"width":533.5})"));
    QVERIFY(mdiController().windows().contains(window));
    QTRY_VERIFY(!closing);
    QVERIFY(mdiController().windows().isEmpty());
    // An unknown key changes nothing.
    closeWindow(QStringLiteral("k1"));
}

void TestShell::closeIconLeavesDelayedSave()
{
    m_fixture->openHome();
    ResizableWindow *window = openForm(QStringLiteral("k1"), QStringLiteral("TestFormA"));
    QTRY_VERIFY(window->isVisible());
    // Resizing the bottom edge by 20 starts a delayed save of 500 × 720 that nothing cancels.
    window->resizeStep(Qt::BottomEdge, 0, 20);
    QPointer<ResizableWindow> closing = window;
    ShellFixture::click(window->findChild<QToolButton *>(QStringLiteral("windowClose")));
    // The close icon itself stores nothing at once.
    QVERIFY(storedSize().isEmpty());
    QTRY_VERIFY(!closing);
    QVERIFY(mdiController().windows().isEmpty());
    // The delayed save of the last resize still stores the size after the window is gone.
    QTRY_COMPARE_WITH_TIMEOUT(storedSize(), QStringLiteral(R"({"height":720.0,"width":500.0})"), 3000);
}

// Counts only the layer's direct children, so anything the window or its animation left on the
// layer would keep the count above its starting value.
void TestShell::closedWindowLeavesNothingOnLayer()
{
    m_fixture->openHome();
    const QWidget *layer = mdiController().layer();
    const auto onLayer = [layer] {
        return layer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size();
    };
    const qsizetype before = onLayer();
    openForm(QStringLiteral("k1"), QStringLiteral("TestFormA"));
    QTRY_VERIFY(mdiController().windowWithKey(QStringLiteral("k1"))->isVisible());
    // The window goes as its closing animation ends: the picture the animation draws goes with it.
    closeWindow(QStringLiteral("k1"));
    QTRY_VERIFY(mdiController().windows().isEmpty());
    QTRY_COMPARE(onLayer(), before);
}

void TestShell::escapeClosesTheFocusedWindow_data()
{
    QTest::addColumn<QString>("field");
    // Six kinds of field. Those that take keys themselves (combo boxes, date and spin fields) must
    // still let Escape close the window.
    for (const char *field :
         {"line edit", "combo box", "editable combo box", "date field", "date edit", "spin box"})
        QTest::newRow(field) << QString::fromLatin1(field);
}

// Escape in any field of a form closes its window, as the close icon does; the other windows stay.
void TestShell::escapeClosesTheFocusedWindow()
{
    QFETCH(QString, field);
    Home *home = m_fixture->openHome();
    // The frame's window is made active so that key clicks reach the focused widget.
    home->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(home->window()));
    const auto makeField = [&field](QWidget *form) -> QWidget * {
        if (field == QLatin1String("combo box") || field == QLatin1String("editable combo box")) {
            auto *box = new QComboBox(form);
            box->addItems({QStringLiteral("TRY"), QStringLiteral("EUR")});
            box->setEditable(field.startsWith(QLatin1String("editable")));
            return box;
        }
        if (field == QLatin1String("date field"))
            return new DateField(form);
        if (field == QLatin1String("date edit"))
            return new QDateEdit(form);
        if (field == QLatin1String("spin box"))
            return new QSpinBox(form);
        return new QLineEdit(form);
    };
    QList<QWidget *> fields;
    // Two windows with one field each; Escape in the first must close only that one.
    for (const char *key : {"k1", "k2"}) {
        auto *form = new TestForm;
        auto *column = new QVBoxLayout(form);
        fields.append(makeField(form));
        column->addWidget(fields.last());
        mdiController().addWindow(QString::fromLatin1(key), form, QStringLiteral("TestForm") + key, QString(),
                                  QStringLiteral("form"), 500, 450);
    }
    QTRY_VERIFY(mdiController().windowWithKey("k1")->isVisible() &&
                mdiController().windowWithKey("k2")->isVisible());
    QWidget *focused = fields.first();
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    // For a line edit, typing first confirms the field takes keys and that Escape still closes
    // after input.
    if (auto *edit = qobject_cast<QLineEdit *>(focused)) {
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text().right(1), QStringLiteral("a"));
    }
    // Sent to the application's focus widget, which may be a child of the field rather than the
    // field itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!mdiController().windowWithKey("k1"));
    QVERIFY(mdiController().windowWithKey("k2"));
}

// Opening a form whose reference key is already open raises the existing window. Raising also
// checks the window's place: one still partly in view stays where it is, one wholly out of view
// returns to where it first opened.
void TestShell::windowRaisedFromOutsideComesBack()
{
    m_fixture->openHome();
    ResizableWindow *window = openForm(QStringLiteral("k1"), QStringLiteral("TestFormA"));
    QTRY_VERIFY(window->isVisible());
    QWidget *titleBar = window->findChild<QToolButton *>(QStringLiteral("windowClose"))->parentWidget();
    // Where the controller opened it, the whole window inside the layer.
    const QPointF opening = window->position();
    // Dragged partly out, it stays where it was left when opened again.
    ShellFixture::dragBy(titleBar, QPoint(20, 20), QPoint(-600, 0));
    // 366 − 600 = −234, so the 500-wide window is partly left of the layer but still in view.
    const QPointF partlyOut = opening + QPointF(-600, 0);
    QVERIFY(partlyOut.x() < 0);
    QCOMPARE(window->position(), partlyOut);
    // Uses the same reference key, so no new window opens and the existing one is raised.
    openForm(QStringLiteral("k2"), QStringLiteral("TestFormA"));
    QCOMPARE(window->position(), partlyOut);
    // Wholly out, it comes back to its opening place.
    ShellFixture::dragBy(titleBar, QPoint(20, 20), QPoint(0, 900));
    QCOMPARE(window->position(), partlyOut + QPointF(0, 900));
    openForm(QStringLiteral("k3"), QStringLiteral("TestFormA"));
    QCOMPARE(window->position(), opening);
    QCOMPARE(window->pos(), opening.toPoint());
}

void TestShell::clicksBesideWindowReachPageBelow()
{
    Home *home = m_fixture->openHome();
    ResizableWindow *window = openForm(QStringLiteral("k1"), QStringLiteral("TestFormA"));
    QTRY_VERIFY(window->isVisible());
    // The side bar lies beside the window, to its left.
    SideBarEntry *settingsEntry = home->sideBar()->entries().last();
    // The settings entry does not overlap the window, so the layer around the window must pass the
    // click through.
    QVERIFY(
        !window->geometry().intersects(QRect(settingsEntry->mapTo(home, QPoint()), settingsEntry->size())));
    ShellFixture::click(settingsEntry);
    QCOMPARE(home->state()->pageController().value(), 8);
    // The widget at the entry's centre is the entry itself, so nothing of the window layer covers
    // that point.
    QCOMPARE(home->childAt(settingsEntry->mapTo(home, settingsEntry->rect().center())), settingsEntry);
    // Inside the window the window takes the click.
    QVERIFY(window->isAncestorOf(home->childAt(window->geometry().center())));
}

void TestShell::phoneLayoutPushesForm_data()
{
    QTest::addColumn<bool>("ownTitleBar");
    QTest::newRow("window title bar and actions") << false;
    QTest::newRow("form's own phone title bar") << true;
}

// On a mobile device type a form is pushed as a route above the home (depth 2) instead of opening
// as a window.
void TestShell::phoneLayoutPushesForm()
{
    QFETCH(bool, ownTitleBar);
    deviceType().set(DeviceType::mobile);
    Home *home = m_fixture->openHome();
    auto *form = new TestForm;
    form->setProperty(MdiController::kOwnPhoneTitleBar, ownTitleBar);
    // The save button is handed in as the window's action. It ends up in the phone page, or is
    // destroyed when the form brings its own title bar.
    QPointer<CustomSaveButton> save = new CustomSaveButton({});
    mdiController().addWindow(QStringLiteral("k1"), form, QStringLiteral("TestForm1"), QString(),
                              QStringLiteral("Personel Ekle"), 700, 500, WindowOptions{{save.data()}});
    QVERIFY(mdiController().windows().isEmpty());
    QCOMPARE(home->routes()->depth(), 2);
    auto *page = qobject_cast<PhoneFormPage *>(home->routes()->top());
    // One save control: the window's actions with its title bar, or the form's own alone.
    QCOMPARE(page != nullptr, !ownTitleBar);
    QCOMPARE(save.isNull(), ownTitleBar);
    if (page) {
        QCOMPARE(page->form(), form);
        QVERIFY(page->isAncestorOf(save));
        QVERIFY(page->findChild<QToolButton *>(QStringLiteral("phoneFormBack")));
    } else {
        QCOMPARE(home->routes()->top(), form);
    }
    // A saved form leaves its page.
    closeWindow(QStringLiteral("k1"));
    QCOMPARE(home->routes()->depth(), 1);
}

void TestShell::conflictListsAndSavesOver_data()
{
    QTest::addColumn<QJsonObject>("loaded"); // the record as the form loaded it
    QTest::addColumn<QJsonObject>("mine");   // the form's copy when it was saved
    QTest::addColumn<QJsonObject>("stored"); // as the other user stored it meanwhile
    // The question's rows ("label|stored|mine") and what "Kaydet" sends.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QJsonObject>("sent");

    // The record as loaded. The blank phone row and the explicit "gender" are shapes the form
    // produces itself.
    const QJsonObject loaded{{"_id", "projects/1"}, {"_rev", "a"},
                             {"name", "kule"},      {"description", ""},
                             {"gender", "male"},    {"projects", QJsonArray{"projects/P1"}},
                             {"updated_at", 1},     {"phones", QJsonArray{""}}};
    // Copies the record and puts each member of the changes over it.
    const auto with = [](QJsonObject record, const QJsonObject &changes) {
        for (auto it = changes.begin(); it != changes.end(); ++it)
            record.insert(it.key(), it.value());
        return record;
    };
    // As the service presents it: no "gender" (the form reads "male"), no blank phone row.
    QJsonObject stored = with(loaded, {{"_rev", "b"}, {"updated_at", 2}, {"phones", QJsonArray{}}});
    stored.remove("gender");

    // Each side changed a different field. The field only the other user changed shows
    // "Değiştirmediniz" as the user's value. "updated_at" from the form is not sent; the stored
    // one stays.
    QTest::newRow("each side changed another field")
        << loaded << with(loaded, {{"name", "kule 2"}, {"updated_at", 3}})
        << with(stored, {{"description", "başkası"}})
        << QStringList{"Ad|kule|kule 2", "Açıklama|başkası|Değiştirmediniz"}
        << with(stored, {{"description", "başkası"}, {"name", "kule 2"}});
    // Both sides set the same value, so nothing is listed, yet the user's value still goes into
    // the record sent.
    QTest::newRow("both changed one field alike: nothing to show")
        << loaded << with(loaded, {{"name", "kule 2"}}) << with(stored, {{"name", "kule 2"}}) << QStringList{}
        << with(stored, {{"name", "kule 2"}});
    QTest::newRow("both changed one field: the user's input goes over")
        << loaded << with(loaded, {{"name", "kule 2"}}) << with(stored, {{"name", "kule 3"}})
        << QStringList{"Ad|kule 3|kule 2"} << with(stored, {{"name", "kule 2"}});
    QTest::newRow("a member the form has no field for: not listed, kept")
        << loaded << with(loaded, {{"name", "kule 2"}}) << with(stored, {{"status", "closed"}})
        << QStringList{"Ad|kule|kule 2"} << with(stored, {{"status", "closed"}, {"name", "kule 2"}});
    // Ids are shown by the names the field's lookup gives; P9 has no name and shows as it is.
    // Array items are joined by newlines.
    QTest::newRow("ids by their names, an unknown one as it is")
        << loaded << with(loaded, {{"projects", QJsonArray{"projects/P1", "projects/P9"}}}) << stored
        << QStringList{"Projeler|Merkez Bina|Merkez Bina\nprojects/P9"}
        << with(stored, {{"projects", QJsonArray{"projects/P1", "projects/P9"}}});
    // The user removed "description", so its row shows an empty value and the member is missing
    // from the record sent.
    QJsonObject cleared = loaded;
    cleared.remove("description");
    QJsonObject sentCleared = with(stored, {{"description", "başkası"}});
    sentCleared.remove("description");
    QTest::newRow("a member the user removed goes")
        << loaded << cleared << with(stored, {{"description", "başkası"}}) << QStringList{"Açıklama|başkası|"}
        << sentCleared;
}

// The question after a conflict lists the form's fields, in its words, that either side changed and
// that differ, a field only the other user changed marked so; "Kaydet" sends the stored record with
// only the members the user changed put over it, the service's own members (revision, stamps) as
// stored.
void TestShell::conflictListsAndSavesOver()
{
    QFETCH(QJsonObject, loaded);
    QFETCH(QJsonObject, mine);
    QFETCH(QJsonObject, stored);
    QFETCH(QStringList, rows);
    QFETCH(QJsonObject, sent);

    // The form's save: window key, collection, the form's copy, the loaded record, and the
    // labelled fields with their choice or name lookups. The last function fills a missing
    // "gender" with "male", so a stored record without it compares equal to the form's.
    const FormSave save{
        QStringLiteral("w"),
        QStringLiteral("projects"),
        mine,
        loaded,
        {{"name", "Ad"},
         {"description", "Açıklama"},
         {"gender", "Cinsiyet", RecordField::choice({{"male", "Erkek"}, {"female", "Kadın"}})},
         {"phones", "Telefon"},
         {"projects", "Projeler", RecordField::names([] {
              return QHash<QString, QString>{{"projects/P1", "Merkez Bina"}};
          })}},
        [](QJsonObject record) {
            if (!record.contains("gender"))
                record.insert("gender", "male");
            return record;
        }};
    QStringList shown;
    // Each changed field becomes a "label|stored|mine" row, to compare with the data column.
    for (const RecordConflict::ChangedField &change : RecordConflict::changedFields(save, stored))
        shown.append(change.label + u'|' + change.stored + u'|' + change.mine);
    QCOMPARE(shown, rows);
    // The record "Kaydet" would send: the stored record with only the user's changes put over it.
    QCOMPARE(RecordConflict::savedOver(save, stored), sent);
}
