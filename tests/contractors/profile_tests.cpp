/*
 * Checks the contractor profile panel against contractor records. `contractorRows` is data-driven
 * and runs the same record through every row, then clicks the e-mail row and the first phone chip.
 * `OpenedUrls` takes over the global `UrlOpener` handler for the length of a test, so those clicks
 * are recorded instead of reaching the system. Link mode builds the panel from a contractor, a
 * project and a link record, and `setValues` swaps all three later. The language test changes
 * `lang()` after the widgets exist, so it checks that texts on living widgets follow the change.
 */
#include "test_contractors.h"

#include "accounts/balance_display_widget.h"
#include "accounts/ledger_form_titles.h"
#include "contractors/contractor_add.h"
#include "contractors/contractor_payments_widget.h"
#include "contractors/contractor_profile_widget.h"
#include "contractors/desktop_project_contractor_account.h"
#include "records/contractor_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/url_opener.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/profile_item.h"
#include "utils/app_locale.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

using Item = ContractorProfileWidget::Item;

// The expected colours of the archive row's value: red for an archived contractor ("Pasif") and
// green for an active one ("Aktif").
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kGreen(0x4C, 0xAF, 0x50);

// Wraps `ContractorModel::fromJson` in a shared pointer, because the profile widget takes its
// records that way.
std::shared_ptr<ContractorModel> contractorOf(const QJsonObject &json)
{
    return std::make_shared<ContractorModel>(ContractorModel::fromJson(json));
}

// Records the addresses handed to the system while it lives; `accept` is the system's answer.
struct OpenedUrls
{
    // The lambda captures `this`, so the object must outlive every click it records. The
    // destructor installs an empty handler so that no later call reaches a destroyed list.
    explicit OpenedUrls(bool accept = true)
    {
        UrlOpener::setHandler([this, accept](const QUrl &url) {
            urls.append(url);
            return accept;
        });
    }
    ~OpenedUrls() { UrlOpener::setHandler({}); }
    QList<QUrl> urls;
};

// `findChildren` does not include the object it is called on, so a toast that is itself top level
// is counted separately.
int toastCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count +=
            int(widget->findChildren<ToastCard *>().size()) + (qobject_cast<ToastCard *>(widget) ? 1 : 0);
    return count;
}

} // namespace

// The expected URLs are those opened by clicking the e-mail row and then the first phone chip, in
// that order.
void TestContractors::contractorRows_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("phoneRow");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("statusColour");

    // The name is stored in lower case; the rows and the name label expect it title-cased, as
    // "Demir Usta".
    const QJsonObject base{{"_id", "contractors/c1"}, {"_key", "c1"}, {"name", "demir usta"}};
    QJsonObject none = base; // no e-mail; a missing phone list reads as one empty number
    QJsonObject empty = base;
    empty.insert("email", "");
    empty.insert("phones", QJsonArray{});
    empty.insert("default_currency", "TRY");
    QJsonObject full = base;
    full.insert("email", "Demir@Usta.com");
    // The empty middle number is expected to be dropped, so only two chips remain.
    full.insert("phones", QJsonArray{"05321234567", "", "02121234567"});
    full.insert("default_currency", "USD");
    full.insert("description", "kaba sıva");
    full.insert("archived", true);

    // A missing e-mail shows "-" and is not tappable, so the click opens nothing. The currency is
    // "TRY" although the record has no default currency.
    QTest::newRow("no e-mail") << none << "-" << QStringList{} << true << QStringList{} << "TRY"
                               << "Aktif" << kGreen;
    // An empty e-mail shows empty text and counts as tappable by the check in `contractorRows`,
    // yet still opens nothing. An empty phone list hides the phone row.
    QTest::newRow("empty e-mail, no phones")
        << empty << "" << QStringList{} << false << QStringList{} << "TRY"
        << "Aktif" << kGreen;
    // The archived record keeps its e-mail's case as written and opens a `mailto:` URL, then a
    // `tel:` URL for the first non-empty number.
    QTest::newRow("passive") << full << "Demir@Usta.com"
                             << QStringList{"mailto:Demir@Usta.com", "tel:05321234567"} << true
                             << QStringList{"05321234567", "02121234567"} << "USD"
                             << "Pasif" << kRed;
}

void TestContractors::contractorRows()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, email);
    QFETCH(QStringList, opened);
    QFETCH(bool, phoneRow);
    QFETCH(QStringList, chips);
    QFETCH(QString, currency);
    QFETCH(QString, status);
    QFETCH(QColor, statusColour);
    // Declared before the profile, so the handler is in place before any click and is removed only
    // after the widget is destroyed.
    OpenedUrls urls;
    ContractorProfileWidget profile(contractorOf(record));
    // Shown first, because `isVisible` is false for any widget whose window is hidden; only then
    // does the phone row's result reflect the widget's own choice.
    profile.show();
    // Without a project and a link, the panel is not in link mode and has no balance view.
    QVERIFY(!profile.isLinkMode());
    QVERIFY(!profile.balanceView());
    QCOMPARE(profile.editButton()->toolTip(), QStringLiteral("Yükleniciyi Düzenle"));
    QCOMPARE(profile.nameLabel()->text(), QStringLiteral("Demir Usta"));
    QCOMPARE(profile.row(Item::Id)->valueText(), QStringLiteral("c1"));
    QCOMPARE(profile.row(Item::Name)->valueText(), QStringLiteral("Demir Usta"));
    QCOMPARE(profile.row(Item::Email)->valueText(), email);
    QCOMPARE(profile.row(Item::Email)->isTappable(), email != QLatin1String("-"));
    QCOMPARE(profile.row(Item::Phone)->isVisible(), phoneRow);
    QCOMPARE(profile.row(Item::Phone)->chipTexts(), chips);
    QCOMPARE(profile.row(Item::Currency)->valueText(), currency);
    QCOMPARE(profile.row(Item::Archive)->valueText(), status);
    QCOMPARE(profile.row(Item::Archive)->valueColour(), statusColour);
    // Only the "passive" record has a description; its lower-case text is expected title-cased,
    // and a missing one shows "-".
    QCOMPARE(profile.row(Item::Description)->valueText(),
             record.contains("description") ? QStringLiteral("Kaba Sıva") : QStringLiteral("-"));
    // The project row exists only in link mode.
    QVERIFY(!profile.row(Item::Project));

    // A click on the e-mail row, then on the first number.
    QTest::mouseClick(profile.row(Item::Email), Qt::LeftButton);
    // Only the first button found is clicked; with no button, no number is opened.
    if (auto *chip = profile.row(Item::Phone)->findChild<QToolButton *>())
        QTest::mouseClick(chip, Qt::LeftButton);
    QStringList shown;
    for (const QUrl &url : urls.urls)
        shown.append(url.toString());
    QCOMPARE(shown, opened);
}

void TestContractors::refusedAddressShowsNothing()
{
    // The handler answers false, so opening is refused; the test expects no toast for that
    // refusal.
    OpenedUrls urls(false);
    ContractorProfileWidget profile(contractorOf({{"_id", "contractors/c1"}, {"email", "a@b.com"}}));
    profile.show();
    // Counted before the click, so toasts left by earlier tests don't change the result.
    const int toasts = toastCount();
    QTest::mouseClick(profile.row(Item::Email), Qt::LeftButton);
    QCOMPARE(urls.urls.size(), 1);
    // Gives a toast raised later through the event loop time to appear before the count.
    QTest::qWait(50);
    QCOMPARE(toastCount(), toasts);
}

void TestContractors::linkMode()
{
    const auto contractor = contractorOf({{"_id", "contractors/c1"}, {"name", "demir usta"}});
    const auto project = std::make_shared<ProjectModel>(
        ProjectModel::fromJson({{"_id", "projects/p1"}, {"name", "köprü onarımı"}}));
    const auto link = std::make_shared<ProjectContractorsModel>(
        ProjectContractorsModel::fromJson({{"_id", "project_contractors/l1"},
                                           {"description", "kaba sıva"},
                                           {"balance", QJsonObject{{"TRY", 4000.0}}}}));
    ContractorProfileWidget profile(contractor, project, link);
    QVERIFY(profile.isLinkMode());
    QVERIFY(!profile.editButton());
    QCOMPARE(profile.nameLabel()->text(), QStringLiteral("Demir Usta"));
    // The name label in link mode is expected at 24 points.
    QCOMPARE(profile.nameLabel()->font().pointSize(), 24);
    QCOMPARE(profile.balanceView()->chips().size(), 1);
    // The link's TRY balance of 4000 is expected with a thousands separator and two decimals, as
    // "4,000.00".
    QVERIFY(profile.balanceView()->chips().first()->text().contains(QStringLiteral("4,000.00")));
    QCOMPARE(profile.row(Item::Project)->valueText(), QStringLiteral("Köprü Onarımı"));
    QCOMPARE(profile.row(Item::Contractor)->valueText(), QStringLiteral("Demir Usta"));
    QCOMPARE(profile.row(Item::LinkDescription)->valueText(), QStringLiteral("Kaba Sıva"));
    // The contractor's own rows, such as e-mail, are absent in link mode.
    QVERIFY(!profile.row(Item::Email));

    // Absent values show empty; a zero balance shows the placeholder.
    const auto bare = std::make_shared<ProjectContractorsModel>(
        ProjectContractorsModel::fromJson({{"_id", "project_contractors/l1"}, {"balance", QJsonObject{}}}));
    // `setValues` replaces all three records on the same widget. The contractor has no name, and
    // the default-constructed project has no name either.
    profile.setValues(contractorOf({{"_id", "contractors/c1"}}), std::make_shared<ProjectModel>(), bare);
    // In link mode a missing value shows empty text, not the "-" used by the plain profile.
    QCOMPARE(profile.nameLabel()->text(), QString());
    QCOMPARE(profile.row(Item::Project)->valueText(), QString());
    QCOMPARE(profile.row(Item::LinkDescription)->valueText(), QString());
    QVERIFY(profile.balanceView()->chips().isEmpty());
    QCOMPARE(profile.balanceView()->emptyLabel()->text(), QStringLiteral("..."));
}

void TestContractors::textsFollowLanguage()
{
    // The widgets are built before the language changes, so the checks cover texts updated on
    // widgets that already exist.
    const auto contractor = contractorOf({{"_id", "contractors/c1"}, {"name", "demir"}});
    ContractorProfileWidget profile(contractor);
    RecordList<LedgerModel> payments;
    ContractorPaymentsWidget tab(std::make_shared<ProjectContractorsModel>(), contractor, payments);
    ContractorAdd form({}, "key");
    lang().replaceAll({{"L587", "Contractor name"},
                       {"L21", "Active"},
                       {"L600", "Edit contractor"},
                       {"L628", "Payments"},
                       {"L625", "Add payment"},
                       {"L646", "Edit payment"}});
    // The same text is title-cased in the profile row but shown as given in the form field's
    // label.
    QCOMPARE(profile.row(Item::Name)->labelText(), QStringLiteral("Contractor Name"));
    QCOMPARE(profile.row(Item::Archive)->valueText(), QStringLiteral("Active"));
    QCOMPARE(profile.editButton()->toolTip(), QStringLiteral("Edit contractor"));
    QCOMPARE(form.nameField()->label(), QStringLiteral("Contractor name"));
    QCOMPARE(tab.header()->title()->text(), QStringLiteral("Payments"));
    QCOMPARE(tab.addButton()->toolTip(), QStringLiteral("Add payment"));
    // These lookups read the current language at the time of the call.
    QCOMPARE(paymentEditTitle(), QStringLiteral("Edit payment"));
    QCOMPARE(DesktopProjectContractorAccount::tabTitle("payments"), QStringLiteral("Payments"));
    // An empty map removes the replacements, and the texts fall back to their Turkish defaults.
    lang().replaceAll({});
    QCOMPARE(tab.header()->title()->text(), QStringLiteral("Ödemeler"));
    QCOMPARE(form.nameField()->label(), QStringLiteral("Yüklenici Adı"));
}
