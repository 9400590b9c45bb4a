/*
 * Tests shared controls. ContactLink builds tel: and mailto: links, and the project profile sends
 * its phone chips and e-mail value through UrlOpener. DeleteConfirmDialog calls its callback only
 * on its delete button, and RecordListFrame switches between its list and an empty card. Tests
 * that install a global URL handler or window host reset it before they end.
 */
#include "test_projects.h"

#include "project_widgets/record_list_frame.h"
#include "projects/project_profile_widget.h"
#include "records/project_model.h"
#include "shell/controls/contact_link.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/no_data.h"
#include "shell/controls/url_opener.h"
#include "shell/controls/window_host.h"
#include "utils/global_state.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>

// Each row gives the kind, the raw text and the expected encoded URL. Blanks, '?' and '#' are
// percent-escaped, so the text never becomes a query or fragment. Text carrying its own scheme
// stays inside the mailto path, and blank text gives an empty URL.
void TestProjects::contactLinks_data()
{
    QTest::addColumn<bool>("email");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("link");

    QTest::newRow("e-mail") << true << "info@x.com" << QByteArray("mailto:info@x.com");
    QTest::newRow("phone with blanks") << false << "+90 555 123" << QByteArray("tel:+90%20555%20123");
    QTest::newRow("query in a phone") << false << "1?body=x" << QByteArray("tel:1%3Fbody=x");
    QTest::newRow("query and fragment in an address")
        << true << "a@x.com?cc=b@y.com#f" << QByteArray("mailto:a@x.com%3Fcc=b@y.com%23f");
    QTest::newRow("another scheme stays text")
        << true << "javascript:alert(1)" << QByteArray("mailto:javascript:alert(1)");
    QTest::newRow("blank") << false << "   " << QByteArray();
}

void TestProjects::contactLinks()
{
    QFETCH(bool, email);
    QFETCH(QString, text);
    QFETCH(QByteArray, link);
    const QUrl url = ContactLink::url(email ? ContactLink::Kind::email : ContactLink::Kind::phone, text);
    QCOMPARE(url.toEncoded(), link);
    // Only non-empty links are checked for scheme, query and fragment; an empty URL has none of
    // these.
    if (!link.isEmpty()) {
        QCOMPARE(url.scheme(), email ? QStringLiteral("mailto") : QStringLiteral("tel"));
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
    }
}

void TestProjects::profileOpensOnlyContactSchemes()
{
    QList<QUrl> opened;
    // The handler records each URL instead of opening it and reports success, so the clicks can be
    // checked without launching anything.
    UrlOpener::setHandler([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    auto project = std::make_shared<ProjectModel>();
    project->id = "projects/p1";
    project->name = "köprü";
    project->email = "info@x.com?body=zarar";
    // The empty phone gets no chip, which is why two chips are expected.
    project->phones = {"+90 555 123", "", "1?body=x"};
    RecordObservable<ProjectModel> shown(project);
    ProjectProfileWidget profile(shown);
    profile.show();

    QCOMPARE(profile.phoneChips().size(), 2);
    for (QToolButton *chip : profile.phoneChips())
        QTest::mouseClick(chip, Qt::LeftButton);
    QTest::mouseClick(profile.valueOf(ProjectProfileWidget::Item::email), Qt::LeftButton);
    UrlOpener::setHandler({});

    // Two phone chips plus the e-mail value give three URLs, in click order. The '?' in each one
    // is escaped rather than starting a query.
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened[0].toEncoded(), QByteArray("tel:+90%20555%20123"));
    QCOMPARE(opened[1].toEncoded(), QByteArray("tel:1%3Fbody=x"));
    QCOMPARE(opened[2].toEncoded(), QByteArray("mailto:info@x.com%3Fbody=zarar"));
    for (const QUrl &url : opened)
        QVERIFY(url.scheme() == "tel" || url.scheme() == "mailto");
}

void TestProjects::deleteDialogDeletesOnlyOnSil_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("deletes");

    QTest::newRow("Sil") << "delete" << true;
    QTest::newRow("İptal") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("closed by the window") << "close" << false;
}

void TestProjects::deleteDialogDeletesOnlyOnSil()
{
    QFETCH(QString, how);
    QFETCH(bool, deletes);
    QWidget host;
    host.show();
    // The shown widget serves as the window host for the dialog, and is unset at the end so later
    // tests do not use it.
    WindowHost::set(&host);
    int deleted = 0;
    auto *preview = new QLabel(QStringLiteral("<b>kayıt</b>"));
    QPointer<DeleteConfirmDialog> dialog =
        DeleteConfirmDialog::show("Yapılacak İş Sil", "Emin misiniz?", preview, [&] { ++deleted; });
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->deleteButton()->text(), QStringLiteral("Sil"));
    QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("İptal"));
    // The preview only displays the record; mouse events pass through it.
    QVERIFY(preview->testAttribute(Qt::WA_TransparentForMouseEvents));

    if (how == "delete")
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    else if (how == "cancel")
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else if (how == "escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        dialog->close();
    // The QPointer turns null only when the dialog is deleted, so each way of leaving must destroy
    // it before the callback count is read.
    QTRY_VERIFY(!dialog);
    QCOMPARE(deleted, deletes ? 1 : 0);
    WindowHost::set(nullptr);
}

// shown() checks the list first, then the empty card. The QCOMPAREs right after each setStringList
// show the swap happens at once on model change, without waiting for the event loop.
void TestProjects::listFrameShowsRowsOrEmptyCard()
{
    QWidget tab;
    tab.resize(400, 300);
    auto *frame = new RecordListFrame(&tab);
    QStringListModel rows;
    frame->setRows(&rows, new QStyledItemDelegate(&tab), "rows", {});
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));

    // The empty card stands in for the list until rows come.
    const auto shown = [frame] {
        return frame->list()->isVisible() ? "list" : frame->noData()->isVisible() ? "empty" : "none";
    };
    QCOMPARE(shown(), "empty");
    rows.setStringList({"a", "b", "c"});
    QCOMPARE(shown(), "list");
    rows.setStringList({});
    QCOMPARE(shown(), "empty");
}
