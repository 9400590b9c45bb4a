/*
 * Tests for a contractor's list row: its balance text, which phones become chips, how chips wrap
 * or fold into a "+n" chip by width and description, and how clicks on chips open "tel:" links.
 * The static getFormattedBalance and chips are called directly on a model parsed from JSON and a
 * row rectangle, so the layout is checked without painting. The same chips call then finds chip
 * positions on live widgets for clicking. The last part checks ProjectLinkListItem's title and
 * balance text for a link whose project is unknown.
 */
#include "test_contractors.h"

#include "contractors_helpers.h"

#include "contractors/contractor_list_item.h"
#include "contractors/contractors_filter_model.h"
#include "contractors/desktop_contractors.h"
#include "contractors/desktop_contractors_state.h"
#include "contractors/project_link_list_item.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "shell/navigator/desktop_navigator_controller.h"

#include <QJsonArray>
#include <QListView>
#include <QTest>

void TestContractors::contractorRow_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("noBalance");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QString>("balance");

    // Empty phone entries get no chip.
    QTest::newRow("empty phones skipped")
        << QJsonObject{{"name", "ali"}, {"phones", QJsonArray{"0555", "", "0212"}}} << false
        << QStringList{"0555", "0212"} << QStringLiteral("₺0.00");
    // A record without phones or balance gives no chips and a zero balance in TRY.
    QTest::newRow("new contractor's one empty phone")
        << QJsonObject{{"name", "ali"}} << false << QStringList{} << QStringLiteral("₺0.00");
    // Only the default currency's amount is shown, with its stored sign: USD -37.5 gives
    // "-$37.50", while TRY 900 is ignored.
    QTest::newRow("USD, stored sign")
        << QJsonObject{{"name", "ali"},
                       {"default_currency", "USD"},
                       {"balance",
                        QJsonObject{
                            {"TRY", 900.0}, {"USD", -37.5}, {"EUR", 0.0}, {"PLN", 0.0}, {"AZN", 0.0}}}}
        << false << QStringList{} << QStringLiteral("-$37.50");
    // The balance is reset after parsing, which gives an empty string.
    QTest::newRow("no balance") << QJsonObject{{"name", "ali"}} << true << QStringList{} << QString();
}

void TestContractors::contractorRow()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, noBalance);
    QFETCH(QStringList, chips);
    QFETCH(QString, balance);

    ContractorModel contractor = ContractorModel::fromJson(record);
    if (noBalance)
        contractor.balance.reset();
    QCOMPARE(ContractorListItem::getFormattedBalance(contractor), balance);
    QStringList numbers;
    // A 700-wide row is enough to hold both sample chips on one line.
    for (const ContractorListItem::Chip &chip : ContractorListItem::chips(QRect(0, 0, 700, 88), contractor))
        numbers.append(chip.number);
    QCOMPARE(numbers, chips);
}

void TestContractors::rowChipsWrap_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("wide: one line") << 700 << QString()
                                    << QStringList{"0555 111 22 33", "0555 444 55 66", "0212 777 88 99"};
    // Narrow, the chips wrap onto the lines the row has room for; "+n" stands for the rest.
    QTest::newRow("narrow: two lines")
        << 330 << QString() << QStringList{"0555 111 22 33", "0555 444 55 66", "+1"};
    // With a description the chips have one line left: the first phone and "+2" for the other two.
    QTest::newRow("narrow, with a description: one line")
        << 330 << QStringLiteral("kalıp işleri") << QStringList{"0555 111 22 33", "+2"};
}

void TestContractors::rowChipsWrap()
{
    QFETCH(int, width);
    QFETCH(QString, description);
    QFETCH(QStringList, labels);
    const ContractorModel contractor = ContractorModel::fromJson(
        {{"name", "ali usta"},
         {"description", description},
         {"phones", QJsonArray{"0555 111 22 33", "0555 444 55 66", "0212 777 88 99"}}});
    const QRect row(0, 0, width, ContractorListItem::kHeight);
    QStringList shown;
    for (const ContractorListItem::Chip &chip : ContractorListItem::chips(row, contractor)) {
        shown.append(chip.label);
        // Every chip, "+n" included, must lie inside the row.
        QVERIFY(row.contains(chip.rect));
    }
    QCOMPARE(shown, labels);
}

void TestContractors::rowChipsOpenPhoneLinks()
{
    ProjectsFixture fixture;
    fixture.write("contractors", {{"name", "ali usta"}, {"phones", QJsonArray{"0555", "", "0212"}}});
    QTRY_COMPARE(contractorList().size(), 1);
    const auto contractor = contractorList().at(0);

    // The read-only copy: only its chips react.
    ContractorListItem copy(contractor);
    copy.resize(600, ContractorListItem::kHeight);
    const QList<ContractorListItem::Chip> chips = ContractorListItem::chips(copy.rect(), *contractor);
    // The empty middle phone gets no chip, which leaves two.
    QCOMPARE(chips.size(), 2);
    // A left click away from any chip, and a right click on a chip, both open nothing.
    QTest::mouseClick(&copy, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&copy, Qt::RightButton, {}, chips.first().rect.center());
    QVERIFY(fixture.openedUrls().isEmpty());
    QTest::mouseClick(&copy, Qt::LeftButton, {}, chips.first().rect.center());
    // A left click on a chip opens "tel:" followed by the number as stored.
    QCOMPARE(fixture.openedUrls(), QList<QUrl>{QUrl("tel:0555")});

    // In the list a chip opens its link in place of the contractor's page.
    DesktopContractors page(fixture.host());
    page.resize(1300, 600);
    page.show();
    // The page is shown and exposed so the view lays out its rows and visualRect is meaningful.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QRect row = page.listView()->visualRect(page.model()->index(0, 0));
    // Chips computed for the view's row rectangle sit where the row draws them; the last one is
    // "0212".
    const QPoint chip = ContractorListItem::chips(row, *contractor).last().rect.center();
    QTest::mouseClick(page.listView()->viewport(), Qt::LeftButton, {}, chip);
    QCOMPARE(fixture.openedUrls().last(), QUrl("tel:0212"));
    // Clicking a chip opens its link and adds no page.
    QVERIFY(page.state().navigator()->pages().isEmpty());
    // A point near the row's top-left, away from the chips, opens the contractor's page.
    QTest::mouseClick(page.listView()->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(30, 10));
    QCOMPARE(page.state().navigator()->pages().size(), 1);

    // A link whose project is unknown: no name, amounts in "TRY".
    ProjectContractorsModel link;
    link.balance = CurrencyRates::zero();
    const ProjectModel none;
    QCOMPARE(ProjectLinkListItem::title(none), QString());
    // With a default ProjectModel the title is empty and the zero balance is shown in TRY.
    QCOMPARE(ProjectLinkListItem::balanceText(link, none), QStringLiteral("₺0.00"));
}
