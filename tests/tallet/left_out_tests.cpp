#include "scripted_http_server.h"
#include "tallet_fixture.h"
#include "test_tallet_forms.h"

#include "server/push_channel.h"
#include "server/server.h"
#include "server/service_address.h"
#include "shell/controls/custom_save_button.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "tallet/tallet_add.h"
#include "tallet/tallet_edit.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

namespace {

QList<QDate> marchDays(const QList<int> &numbers)
{
    QList<QDate> days;
    for (int number : numbers)
        days.append(QDate(2025, 3, number));
    return days;
}

QString leftOutLine(int day)
{
    return QStringLiteral("%1.03.2025: bu güne başka yerden tallet yazılmıştı, kaydedilmedi")
        .arg(day, 2, 10, QLatin1Char('0'));
}

} // namespace

void TestTalletForms::saveNamesTheDaysLeftOut_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QList<int>>("taken"); // by another window after the ticks, unseen by the form
    QTest::addColumn<QString>("title");    // of the red toast; none when empty
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("none taken") << QList<int>{10, 11, 12} << QList<int>{} << QString() << QStringList();
    QTest::newRow("one of three") << QList<int>{10, 11, 12} << QList<int>{11}
                                  << QStringLiteral("Kaydedilen gün: 2, kaydedilmeyen: 1")
                                  << QStringList{leftOutLine(11)};
    QTest::newRow("all, in tick order") << QList<int>{12, 10, 11} << QList<int>{10, 11, 12}
                                        << QStringLiteral("Kaydedilen gün: 0, kaydedilmeyen: 3")
                                        << QStringList{leftOutLine(12), leftOutLine(10), leftOutLine(11)};
    QTest::newRow("six of seven") << QList<int>{10, 11, 12, 13, 14, 17, 18}
                                  << QList<int>{10, 11, 12, 13, 14, 17}
                                  << QStringLiteral("Kaydedilen gün: 1, kaydedilmeyen: 6")
                                  << QStringList{leftOutLine(10), leftOutLine(11), leftOutLine(12),
                                                 leftOutLine(13), "ve 2 gün daha"};
}

// Another window takes some of the ticked days before the save reaches the service (its push not
// yet handled): the form names each day left out with the reason and the count stored, keeps those
// days unsaved until it has loaded the month again, and then shows them taken.
void TestTalletForms::saveNamesTheDaysLeftOut()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QList<int>, taken);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);

    settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    TalletAdd *form = fixture.openAdd(QStringLiteral("employees/7"));
    QVERIFY(form);
    TalletAddState &state = form->addState();
    QTRY_VERIFY(state.hasProject());
    for (const QDate &day : marchDays(ticked))
        state.toggleDateSelection(day);

    socketChannel().holdFrames(true);
    const auto release = qScopeGuard([] {
        socketChannel().releaseHeldFrames();
        socketChannel().holdFrames(false);
    });
    if (!taken.isEmpty())
        QCOMPARE(fixture.takeDays("employees/7", marchDays(taken)).value("_id").toString().isEmpty(), false);
    fixture.proxy().holdAction("collection.filter");
    fixture.notifier().clear();
    QTest::mouseClick(fixture.lastWindow()->findChild<CustomSaveButton *>(), Qt::LeftButton);
    QTRY_VERIFY(!state.isSaving().value());

    QStringList shown;
    for (const RecordingNotifier::Toast &toast : fixture.notifier().errors)
        shown << toast.title << toast.message.split(u'\n');
    if (title.isEmpty()) {
        QCOMPARE(shown, QStringList());
        QCOMPARE(fixture.notifier().successes.size(), 1);
        QCOMPARE(fixture.notifier().successes.first().message,
                 QStringLiteral("Tüm talletlar başarıyla kaydedildi."));
    } else {
        QCOMPARE(shown, QStringList{title} + lines);
        QCOMPARE(fixture.notifier().successes.size(), 0);
    }
    // Until the month is loaded again the days left out are still ticked, and unsaved.
    QCOMPARE(state.selectedDays(), marchDays(ticked));
    QCOMPARE(state.hasUnsavedInput(), !taken.isEmpty());

    fixture.proxy().stopHolding("collection.filter");
    fixture.proxy().releaseAll();
    socketChannel().releaseHeldFrames();
    socketChannel().holdFrames(false);
    QTRY_VERIFY(!state.isLoading() && state.selectedDays().isEmpty());
    const QMultiMap<QDate, QJsonObject> held = fixture.heldDays("employees/7");
    QCOMPARE(held.size(), ticked.size()); // each day once, by whichever window came first
    for (const QDate &day : marchDays(ticked)) {
        QCOMPARE(held.count(day), 1);
        QVERIFY(state.hasTallet(day));
    }
    QVERIFY(!state.hasUnsavedInput());
}

// An answer that leaves the edited entry's day out (no stored record) keeps the editor open with
// its input and says so; the real service stores an edit in place of its entry and never answers
// that way, hence the scripted reply.
void TestTalletForms::editorKeepsADayLeftOut()
{
    settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    const QPointer<TalletEdit> form = fixture.openEdit(fixture.storeEntry("employees/8"));
    QVERIFY(form);
    ResizableWindow *window = fixture.lastWindow();

    ScriptedHttpServer scripted;
    scripted.setReply(
        {200,
         QJsonDocument(QJsonObject{{"left_out", QJsonArray{QJsonObject{{"_from", "employees/8"},
                                                                       {"date", midnightMs(2025, 3, 5)}}}}})
             .toJson(QJsonDocument::Compact)});
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(scripted.url(), &error));
    const auto back = qScopeGuard([&fixture, &error] {
        Server::setServiceAddress(*ServiceAddress::fromUrl(fixture.proxy().url(), &error));
    });
    fixture.notifier().clear();
    QTest::mouseClick(window->findChild<CustomSaveButton *>(), Qt::LeftButton);
    QTRY_VERIFY(!form || !form->state().isSaving().value());
    QCOMPARE(scripted.requests().size(), 1);
    QCOMPARE(fixture.notifier().errors.size(), 1);
    QCOMPARE(fixture.notifier().errors.first().title, QStringLiteral("Kaydedilen gün: 0, kaydedilmeyen: 1"));
    QCOMPARE(fixture.notifier().errors.first().message, leftOutLine(5));
    QVERIFY(form && mdiController().windows().contains(window));
}
