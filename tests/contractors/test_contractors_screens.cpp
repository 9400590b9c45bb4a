#include "contractors_helpers.h"

#include "contractors/contractor_add.h"
#include "contractors/contractor_payments_widget.h"
#include "contractors/desktop_project_contractor_account.h"
#include "contractors/desktop_project_contractor_account_state.h"
#include "employees/form_text_field.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "screen_capture.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/style/theme.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// The contractor form, the link page on both tabs and the payment delete dialog, photographed in a
// virtual X server, in the dark and the light theme.
class TestContractorsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

namespace {

void grab(const QWidget *widget, const QString &name)
{
    screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

} // namespace

void TestContractorsScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestContractorsScreens::screens()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    ProjectsFixture fixture;
    // After the sign-in, which applies the stored settings' theme.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);
    const SeededLink seeded = seedLink(fixture);
    fixture.write("task", {{"project_id", seeded.projectId()},
                           {"type", "contractor"},
                           {"contractor_id", seeded.contractorId()},
                           {"project_contractor_id", seeded.linkId()},
                           {"name", "kaba sıva"},
                           {"description", "salon ve mutfak duvarları"},
                           {"unit_name", "m2"},
                           {"unit_price", 125.0},
                           {"quantity", 40.0},
                           {"amount", 5000.0}});
    for (const auto &[value, date, description] : {std::tuple{1000.0, 1765000000000.0, "birinci hakediş"},
                                                   std::tuple{750.0, 1765600000000.0, "avans"}}) {
        fixture.write("ledger",
                      {{"_from", "accounts/main"},
                       {"_to", seeded.linkId()},
                       {"value", value},
                       {"currency", "TRY"},
                       {"date", date},
                       {"description", description},
                       {"tags", QJsonArray{"payment"}}},
                      {{"date", QJsonArray{date}}});
    }
    fixture.run("query.named", {{"query_key", "project_contractors_update_balance"},
                                {"vars", QJsonObject{{"project_id", seeded.projectId()},
                                                     {"project_contractor_id", seeded.linkId()}}}});

    // The page opens on the link as the global list holds it, with its recomputed balance.
    QVERIFY(waitFor([&] {
        const auto link = listedLink(seeded.linkId());
        return link && link->balance && link->balance->getValueForCurrency("TRY") != 0;
    }));
    const auto link = listedLink(seeded.linkId());

    {
        // The page in a window of its own, as wide as a desktop's.
        QWidget window;
        window.setGeometry(0, 0, 1400, 860);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new DesktopProjectContractorAccount(seeded.project, link, seeded.contractor);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!page->state().loading().value());
        QTRY_COMPARE(page->state().tasks().size(), 1);
        QTest::qWait(900); // after the push highlight and the panel's refresh
        grab(&window, "contractor_link_tasks" + suffix);
        page->state().currentTab().set("payments");
        QTRY_COMPARE(page->state().payments().size(), 2);
        QTest::qWait(300);
        grab(&window, "contractor_link_payments" + suffix);

        auto *payments = qobject_cast<ContractorPaymentsWidget *>(page->tabContent());
        QVERIFY(payments);
        payments->archivePayment(0);
        DeleteConfirmDialog *dialog = openDeleteDialog();
        QVERIFY(dialog);
        QTest::qWait(400);
        grab(dialog, "contractor_payment_delete" + suffix);
        dialog->reject();
    }

    fixture.host()->window()->setGeometry(0, 0, 1280, 900);
    ContractorAdd::open(seeded.contractor);
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "contractor_edit" + suffix);
    ContractorAdd::open();
    auto *form = fixture.topForm<ContractorAdd>();
    form->saveContractor(); // shows the name's message
    QTest::qWait(500);
    grab(fixture.openWindows().constLast(), "contractor_add" + suffix);
}

QTEST_MAIN(TestContractorsScreens)
#include "test_contractors_screens.moc"
