/*
 * Tests the shell's dialogs. Alerts are found as AnimatedAlertDialog children of m_host once their
 * card is visible. Confirm dialogs are opened through CustomConfirmDialog::show with an operation
 * that receives the dialog and a done function. Each dialog is held in a QPointer, so QTRY_VERIFY
 * on a null pointer detects that it was deleted after closing. The operation cases cover calling
 * done at once, holding it back, and calling it after the operation has closed the dialog itself.
 */
#include "test_shell_controls.h"

#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/custom_snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// The alert shown over `host`, once its entrance has ended; null when there is none.
AnimatedAlertDialog *openAlert(QWidget *host)
{
    // Only the first alert child is looked at: with none it returns null without waiting, and an
    // alert whose card stays hidden for 2000 ms also yields null.
    auto *alert = host->findChild<AnimatedAlertDialog *>();
    if (alert && !QTest::qWaitFor([alert] { return alert->card()->isVisible(); }, 2000))
        return nullptr;
    return alert;
}

QStringList labelTexts(const QWidget *parent)
{
    QStringList texts;
    // Collects the text of every QLabel below parent, nested ones included, since findChildren
    // searches recursively by default.
    for (const QLabel *label : parent->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

void TestShellControls::wrongCredentialsAlertClosesOnlyByItsButton()
{
    // The snack bar is a temporary, yet the alert it opens must outlive it, because the alert is
    // looked for under m_host afterwards.
    CustomSnackBar().wrongCredentials({QStringLiteral("Giriş Başarısız"),
                                       QStringLiteral("Girdiğiniz kullanıcı adı veya parola hatalı."),
                                       QStringLiteral("Tamam")});
    QPointer<AnimatedAlertDialog> alert = openAlert(m_host.get());
    QVERIFY(alert);
    QVERIFY(labelTexts(alert->card()).contains(QStringLiteral("Giriş Başarısız")));
    QVERIFY(!alert->cancelButton());
    QCOMPARE(alert->confirmButton()->text(), QStringLiteral("Tamam"));
    // The alert covers the whole host, so the point (5, 5) used next falls on the alert outside
    // its card.
    QCOMPARE(alert->geometry(), m_host->rect());

    QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(alert, Qt::Key_Escape);
    QTest::qWait(50);
    // Neither the outside click nor Escape may close this alert. The short wait gives a deferred
    // close time to happen before the check.
    QVERIFY(alert && alert->isVisible());

    QTest::mouseClick(alert->confirmButton(), Qt::LeftButton);
    // The QPointer turns null once the alert is deleted, which QTRY_VERIFY polls for.
    QTRY_VERIFY(!alert);
}

void TestShellControls::dismissibleAlertClosesOnClickOutside()
{
    int cancelled = 0;
    int confirmed = 0;
    AnimatedAlertDialog::Options options;
    options.title = QStringLiteral("Oturumu Kapat");
    options.text = QStringLiteral("Emin misiniz?");
    options.cancelText = QStringLiteral("Vazgeç");
    options.confirmText = QStringLiteral("Oturumu Kapat");
    options.onCancel = [&cancelled] { ++cancelled; };
    options.onConfirm = [&confirmed] { ++confirmed; };
    AnimatedAlertDialog::open(options, m_host.get());
    QPointer<AnimatedAlertDialog> alert = openAlert(m_host.get());
    QVERIFY(alert);

    // A click on the card itself is not outside.
    QTest::mouseClick(alert, Qt::LeftButton, {}, alert->card()->geometry().topLeft() + QPoint(10, 10));
    QVERIFY(alert);
    QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(5, 5));
    // The outside click counts as cancelling: onCancel runs exactly once and onConfirm never.
    QTRY_VERIFY(!alert);
    QCOMPARE(cancelled, 1);
    QCOMPARE(confirmed, 0);
}

void TestShellControls::confirmDialogShowsMessageBeforeContent_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("with message") << QStringLiteral("Bu kayıt arşivlenecek.");
    QTest::newRow("without message") << QString();
}

void TestShellControls::confirmDialogShowsMessageBeforeContent()
{
    QFETCH(QString, message);
    auto *content = new QLineEdit;
    content->setObjectName(QStringLiteral("content"));
    CustomConfirmDialog *dialog = CustomConfirmDialog::show(QStringLiteral("Klasör Adı"), message, content,
                                                            [](auto *, auto done) { done(); });
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(dialog->isModal());

    const QStringList texts = labelTexts(dialog);
    // With an empty message this requires that no label has empty text, so no blank message row is
    // shown.
    QCOMPARE(texts.contains(message), !message.isEmpty());
    QVERIFY(texts.contains(QStringLiteral("Klasör Adı")));
    QCOMPARE(content->width(), CustomConfirmDialog::kContentWidth);
    QCOMPARE(dialog->saveButton()->accessibleName(), QStringLiteral("Kaydet"));
    QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Kapat"));
}

void TestShellControls::confirmDialogWaitsForItsOperation()
{
    int runs = 0;
    std::function<void()> finish;
    QPointer<CustomConfirmDialog> dialog = CustomConfirmDialog::show(
        QStringLiteral("Sil"), QString(), nullptr, [&](CustomConfirmDialog *, std::function<void()> done) {
            ++runs;
            // done is kept rather than called, so the dialog stays busy until finish is invoked
            // below.
            finish = std::move(done);
        });
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(dialog->isBusy());
    QVERIFY(!dialog->saveButton()->isVisible()); // the spinner stands in its place

    // While the operation runs, "Kapat" and Escape do nothing and it cannot start again.
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Calling the handler directly, not only through the hidden button, checks that the handler
    // itself refuses a second start while busy.
    dialog->handleOkButtonClick();
    QTest::qWait(50);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(runs, 1);

    // A failed operation leaves the dialog open and ready again.
    finish();
    // finish runs done synchronously, so busy ends without any wait.
    QVERIFY(!dialog->isBusy());
    QVERIFY(dialog->saveButton()->isVisible());
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
}

void TestShellControls::confirmDialogClosedByItsOperation()
{
    // The operation closes the dialog before it reports that it has finished.
    QPointer<CustomConfirmDialog> dialog =
        CustomConfirmDialog::show(QStringLiteral("Kaydet"), QString(), nullptr,
                                  [](CustomConfirmDialog *self, std::function<void()> done) {
                                      self->close();
                                      // done runs after close, so the dialog must handle an
                                      // operation finishing after it has already been closed; the
                                      // test passes once the dialog is gone.
                                      done();
                                  });
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
}
