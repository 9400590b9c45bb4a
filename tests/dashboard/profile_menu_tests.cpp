/*
 * Tests the profile menu opened from the dashboard's avatar: editing and saving the name, refusing
 * an empty name, dropping a cancelled edit when the menu reopens, replacing the picture through
 * the crop dialog for a manager and for a sub-user, and closing the menu before the sign-out
 * alert. writesTo filters the recorder's "record.new" requests for one collection. storedOwnLogin
 * reads the user's login record back from the service through a separate client, to confirm that a
 * write was stored.
 */
#include "test_dashboard.h"

#include "app/home/home_screen.h"
#include "app/home/home_screen_state.h"
#include "app/home/profile_menu_avatar.h"
#include "app/home/profile_menu_widget.h"
#include "app/home/profile_menu_widget_state.h"
#include "dashboard/user_chip.h"
#include "delaying_proxy.h"
#include "request_recorder.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/image_crop_dialog.h"
#include "shell/controls/pick_crop_and_upload_image.h"
#include "shell/controls/toast_layer.h"
#include "shell/home/home.h"
#include "shell/home/page_area.h"
#include "test_client.h"
#include "test_service.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps the recording order, so last() is the most recent write.
QList<RecordedRequest> writesTo(const RequestRecorder &recorder, const QString &collection)
{
    QList<RecordedRequest> writes;
    for (const RecordedRequest &request : recorder.requests()) {
        if (request.action == u"record.new" && request.data.value("collection").toString() == collection)
            writes.append(request);
    }
    return writes;
}

// The signed-in user's "login" record as the service stores it.
QJsonObject storedOwnLogin(SignInFixture &fixture)
{
    // A separate client on the company token filters "login" by the current user's id. It returns
    // an empty object unless exactly one record matches.
    TestClient client(fixture.service().url(), fixture.company().token);
    const QJsonArray found =
        client.listAll("collection.filter", {{"collection", "login"},
                                             {"query", "(r._id == @id)"},
                                             {"vars", QJsonObject{{"id", currentUserId()}}}});
    return found.size() == 1 ? found.first().toObject() : QJsonObject();
}

} // namespace

// Returns null when sign-in fails, or when page 0 is not a HomeScreen. The proxy is switched on
// after sign-in.
HomeScreen *TestDashboard::signedInDashboard(bool asSubUser)
{
    // A sub-user without keys of its own holds only what every sub-user holds.
    Home *home = asSubUser ? m_fixture->signInAsSubUser({}) : m_fixture->signInAsManager();
    if (!home)
        return nullptr;
    m_fixture->useProxy();
    return qobject_cast<HomeScreen *>(home->pageArea()->page(0));
}

// The menu opens from a click on the chip's avatar. Null is returned when no menu appears or its
// window is never exposed.
ProfileMenuWidget *TestDashboard::openMenu(HomeScreen *dashboard)
{
    QTest::mouseClick(dashboard->chip()->avatar(), Qt::LeftButton);
    ProfileMenuWidget *menu = dashboard->profileMenu();
    if (menu && !QTest::qWaitForWindowExposed(menu->window()))
        return nullptr;
    return menu;
}

void TestDashboard::profileNameSave()
{
    HomeScreen *dashboard = signedInDashboard();
    QVERIFY(dashboard);
    // Without stored credentials the address the login record holds stays.
    LocalDB::instance().setJson({});
    const QString email = currentUserData().value(QStringLiteral("email")).toString();
    QCOMPARE(email, m_fixture->company().email);
    ProfileMenuWidget *menu = openMenu(dashboard);
    QVERIFY(menu);
    QCOMPARE(menu->badgeText(), QStringLiteral("Yönetici"));
    QCOMPARE(menu->shownName(), QStringLiteral("Ayşe Yılmaz"));

    // A click on the name line starts editing. Focus may reach the field later, hence the retry.
    QTest::mouseClick(menu->nameLine(), Qt::LeftButton);
    QVERIFY(menu->state().isEditingName.value());
    QTRY_VERIFY(menu->nameField()->hasFocus());
    // Everything is selected so that the typed text replaces the current name.
    menu->nameField()->selectAll();
    QTest::keyClicks(menu->nameField(), QStringLiteral("ali veli"));
    QTest::keyClick(menu->nameField(), Qt::Key_Return);
    // The chip shows the typed name before the service answers.
    QCOMPARE(dashboard->chip()->nameText(), QStringLiteral("Ali Veli"));
    // Editing ends only once the service has answered, which may take up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!menu->state().isEditingName.value(), 10000);
    const QList<RecordedRequest> writes = writesTo(m_fixture->recorder(), QStringLiteral("login"));
    // Exactly one login write, carrying the signed-in user's id.
    QCOMPARE(writes.size(), 1);
    const QJsonObject sent = writes.first().data.value("record").toObject();
    QCOMPARE(sent.value("name").toString(), QStringLiteral("ali veli"));
    QCOMPARE(sent.value("_id").toString(), m_fixture->company().userId);
    QCOMPARE(menu->shownName(), QStringLiteral("Ali Veli"));
    QCOMPARE(menu->shownEmail(), email);
    QCOMPARE(dashboard->chip()->emailText(), email);
    // The green toast at the bottom of the window.
    ToastLayer *toasts = ToastLayer::forHost(dashboard->window());
    QCOMPARE(toasts->toasts().size(), 1);
    ToastCard *toast = toasts->toasts().first();
    QCOMPARE(toast->message(), QStringLiteral("Profil bilgileriniz güncellendi"));
    QCOMPARE(toasts->placementOf(toast), ToastLayer::Placement::bottom);
    // The window's rectangle is built from mapToGlobal, and the toast's geometry is compared
    // against it as global coordinates: its bottom must lie below the window's centre and not past
    // its bottom edge.
    const QRect window(dashboard->window()->mapToGlobal(QPoint(0, 0)), dashboard->window()->size());
    QVERIFY(toast->geometry().bottom() > window.center().y());
    QVERIFY(toast->geometry().bottom() <= window.bottom());
}

void TestDashboard::emptyNameIsNotSent()
{
    HomeScreen *dashboard = signedInDashboard();
    QVERIFY(dashboard);
    ProfileMenuWidget *menu = openMenu(dashboard);
    QVERIFY(menu);
    QTest::mouseClick(menu->nameLine(), Qt::LeftButton);
    // Both the Return key and the check button are tried on the emptied field.
    menu->nameField()->clear();
    QTest::keyClick(menu->nameField(), Qt::Key_Return);
    QTest::mouseClick(menu->checkButton(), Qt::LeftButton);
    // 300 ms gives any write a chance to be recorded before the checks.
    QTest::qWait(300);
    QCOMPARE(menu->findChild<QLabel *>(QStringLiteral("profileNameError"))->text(),
             QStringLiteral("Lütfen adınızı giriniz"));
    // The pages prepared beside the dashboard may still be loading; nothing is written.
    QVERIFY(writesTo(m_fixture->recorder(), QStringLiteral("login")).isEmpty());
    // The global user data keeps the old name.
    QCOMPARE(currentUserData().value(QStringLiteral("name")).toString(), QStringLiteral("Ayşe Yılmaz"));

    // "İptal" keeps the typed text for this opening only.
    QTest::keyClicks(menu->nameField(), QStringLiteral("yarim"));
    QTest::mouseClick(menu->cancelButton(), Qt::LeftButton);
    QVERIFY(!menu->state().isEditingName.value());
    QCOMPARE(menu->shownName(), QStringLiteral("Ayşe Yılmaz"));
    QTest::mouseClick(menu->nameLine(), Qt::LeftButton);
    QCOMPARE(menu->nameField()->text(), QStringLiteral("yarim"));
    // Closing the popup deletes the menu; the retry waits for it to go.
    dashboard->state().popupController.close();
    QTRY_VERIFY(!dashboard->profileMenu());
    menu = openMenu(dashboard);
    QVERIFY(menu);
    QVERIFY(!menu->state().isEditingName.value());
    QCOMPARE(menu->nameField()->text(), QStringLiteral("Ayşe Yılmaz"));
    QVERIFY(writesTo(m_fixture->recorder(), QStringLiteral("login")).isEmpty());
}

void TestDashboard::pictureChangeSavesWithoutToast_data()
{
    QTest::addColumn<bool>("asSubUser");
    QTest::newRow("manager") << false;
    QTest::newRow("sub-user") << true;
}

void TestDashboard::pictureChangeSavesWithoutToast()
{
    QFETCH(bool, asSubUser);
    HomeScreen *dashboard = signedInDashboard(asSubUser);
    QVERIFY(dashboard);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yuz.png"));
    // A plain 300 × 300 picture saved to a temporary file, which the replaced chooser returns.
    QImage face(300, 300, QImage::Format_RGB32);
    face.fill(QColor(0x33, 0x66, 0x99));
    QVERIFY(face.save(path));
    setImageFileChooser([path](QWidget *) { return path; });
    ProfileMenuWidget *menu = openMenu(dashboard);
    QVERIFY(menu);

    // The revision before the first save, so that each round can prove a new one was stored.
    QString storedRevision = storedOwnLogin(*m_fixture).value("_rev").toString();
    for (int round = 1; round <= 2; ++round) {
        // The second round first gives the user an existing web image, so its save replaces an
        // address rather than setting the first one.
        if (round == 2)
            currentUserData().insert(QStringLiteral("image"),
                                     QStringLiteral("https://example.invalid/eski.png"));
        // The menu's own avatar opens the crop dialog. It appears as a child of the program window
        // after a delay.
        QTest::mouseClick(menu->avatar(), Qt::LeftButton);
        ImageCropDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = dashboard->window()->findChild<ImageCropDialog *>()));
        // The menu stays open under the dialog.
        QVERIFY(dashboard->profileMenu());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        // One login write per confirmed crop: the count equals the round.
        QTRY_COMPARE_WITH_TIMEOUT(writesTo(m_fixture->recorder(), QStringLiteral("login")).size(), round,
                                  10000);
        const QJsonObject sent =
            writesTo(m_fixture->recorder(), QStringLiteral("login")).last().data.value("record").toObject();
        const QString image = currentUserData().value(QStringLiteral("image")).toString();
        // The user's image becomes a web address, and the record sent holds that same address.
        QVERIFY(image.startsWith(QLatin1String("http")));
        QCOMPARE(sent.value("image").toString(), image);
        // isSaving is waited out before the stored revision is read back.
        QTRY_VERIFY(!menu->state().isSaving.value());
        // Stored: the second save names the revision the first one stored.
        const QString revision = storedOwnLogin(*m_fixture).value("_rev").toString();
        QVERIFY(revision != storedRevision);
        storedRevision = revision;
    }
    // 200 ms allows a late toast to appear; a picture save must show none.
    QTest::qWait(200);
    QVERIFY(m_fixture->toastMessages().isEmpty());
    setImageFileChooser({});
}

void TestDashboard::signOutClosesTheMenuFirst()
{
    HomeScreen *dashboard = signedInDashboard();
    QVERIFY(dashboard);
    ProfileMenuWidget *menu = openMenu(dashboard);
    QVERIFY(menu);
    bool closedBeforeAlert = false;
    // Runs when the popup closes and records whether the alert dialog existed at that moment. It
    // is read straight after the click, so the close happens during the click.
    QObject::connect(dashboard->state().popupController.popup(), &AnchoredPopup::closed,
                     [&] { closedBeforeAlert = !dashboard->window()->findChild<AnimatedAlertDialog *>(); });
    QTest::mouseClick(menu->signOutButton(), Qt::LeftButton);
    QVERIFY(closedBeforeAlert);
    // The menu pointer clears later than the close signal, so it is waited for.
    QTRY_VERIFY(!dashboard->profileMenu());
    QVERIFY(dashboard->window()->findChild<AnimatedAlertDialog *>());
}
