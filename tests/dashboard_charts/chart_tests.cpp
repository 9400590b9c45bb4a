/*
 * Exercises the dashboard's annual work-hours card and annual cash card, the account picker and a
 * summary card, both against records written to the fixture's service and against states filled by
 * hand. Most tests write records through m_fixture and let the cards' states load them or receive
 * them. They then compare the filter queries sent (read back by yearFilters), the per-month or
 * per-category sums, and what the views draw. hoursChart() and cashChart() are shared by every
 * test, so a test that moves a card to another year, account, currency, account list, theme or
 * service address puts it back before it ends. The proxy can hold filter answers and release them
 * one by one, so a test can choose the order in which answers arrive.
 */
#include "test_dashboard_charts.h"

#include "english_tables.h"

#include "dashboard/account_picker.h"
#include "dashboard/annual_income_expense_chart.h"
#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/annual_work_hours_chart.h"
#include "dashboard/annual_work_hours_chart_state.h"
#include "dashboard/card_title.h"
#include "dashboard/currency_code_picker.h"
#include "dashboard/income_expense_pie_view.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/summary_card.h"
#include "dashboard/summary_stat_box.h"
#include "dashboard/work_hours_chart_view.h"
#include "dashboard/year_navigator.h"
#include "delaying_proxy.h"
#include "records/account_model.h"
#include "records/ledger_model.h"
#include "request_recorder.h"
#include "server/server.h"
#include "shell/controls/awaiting_service_note.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QDir>
#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QLabel>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QTest>
#include <QToolButton>

namespace {

// 1 January 2025 and 2026, 00:00 in Istanbul (UTC+3 all year).
constexpr qint64 kStart2025 = 1735678800000;
// Exactly 365 days after kStart2025: 1767214800000 − 1735678800000 = 31536000000 ms = 365 ×
// 86400000.
constexpr qint64 kStart2026 = 1767214800000;
// 1 February 2025, 00:00 in Istanbul.
constexpr qint64 kFebruary2025 = 1738357200000;

// Waits up to 10000 for isLoading to turn false and returns whether it did. It cannot tell a
// finished load from one that has not started yet, so the caller starts the load or the click
// first.
bool loaded(const YearLedgerState &state)
{
    return waitUntil([&state] { return !state.isLoading.value(); }, 10000);
}

// Gives the ids of the state's entries in the state's own order, so a test can check exactly which
// records a load kept.
QStringList entryIds(const YearLedgerState &state)
{
    QStringList ids;
    for (const auto &entry : state.entries.value())
        ids.append(entry->id.toString());
    return ids;
}

// Turns each slice's Money amount into a double in category order, so the sums can be compared
// with plain QList<double> rows.
QList<double> amounts(const QList<PieData> &slices)
{
    QList<double> found;
    for (const PieData &slice : slices)
        found.append(slice.amount.toDouble());
    return found;
}

// Builds a ledger record in memory, without the service. An empty from or to leaves that end
// unset, which models a record with no target. The currency defaults to lira; passing std::nullopt
// or an empty QString models a record without currency.
std::shared_ptr<LedgerModel> edge(const QString &from, const QString &to, double value,
                                  std::optional<QString> currency = QStringLiteral("TRY"))
{
    auto entry = std::make_shared<LedgerModel>();
    if (!from.isEmpty())
        entry->from = from;
    if (!to.isEmpty())
        entry->to = to;
    entry->value = value;
    entry->currency = std::move(currency);
    return entry;
}

} // namespace

// Checks that each card asks for exactly one year of the ledger: from the first moment of the year
// up to the first moment of the next one. The cash card's filter carries no currency.
void TestDashboardCharts::yearWindows()
{
    // The two states have different types, so both are cast to their common YearLedgerState base
    // to share one initializer list.
    for (YearLedgerState *state : {static_cast<YearLedgerState *>(&hoursChart()->state()),
                                   static_cast<YearLedgerState *>(&cashChart()->state())}) {
        state->load();
        QVERIFY(loaded(*state));
    }
    const QList<QJsonObject> hours = yearFilters(AnnualWorkHoursChartState::kQuery);
    QCOMPARE(hours.size(), 1);
    QCOMPARE(hours[0].value("collection").toString(), QStringLiteral("ledger"));
    QCOMPARE(
        hours[0].value("vars").toObject(),
        QJsonObject({{"acoount", "accounts/claims"}, {"startdate", kStart2025}, {"enddate", kStart2026}}));
    const QList<QJsonObject> cash = yearFilters(AnnualIncomeExpenseChartState::kQuery);
    QCOMPARE(cash.size(), 1);
    // Every currency of the year is loaded; the chosen one is summed on the client.
    QCOMPARE(cash[0].value("vars").toObject(),
             QJsonObject({{"acoount", "accounts/main"}, {"startdate", kStart2025}, {"enddate", kStart2026}}));

    // "next" moves to 1 January 2026 and loads from there; "previous" comes back.
    QTest::mouseClick(hoursChart()->yearNavigator()->nextButton(), Qt::LeftButton);
    // The navigator's click starts a load of 2026, so the test waits for it before reading the
    // year text and the newest filter.
    QVERIFY(loaded(hoursChart()->state()));
    QCOMPARE(hoursChart()->yearNavigator()->yearText(), QStringLiteral("2026"));
    QCOMPARE(hoursChart()->state().selectedDate.value(), QDateTime::fromMSecsSinceEpoch(kStart2026));
    // Earlier filters stay in the recording, so only the last one belongs to the click.
    QCOMPARE(
        yearFilters(AnnualWorkHoursChartState::kQuery).constLast().value("vars")["startdate"].toInteger(),
        kStart2026);
    QTest::mouseClick(hoursChart()->yearNavigator()->previousButton(), Qt::LeftButton);
    QVERIFY(loaded(hoursChart()->state()));
    QCOMPARE(
        yearFilters(AnnualWorkHoursChartState::kQuery).constLast().value("vars")["startdate"].toInteger(),
        kStart2025);
}

// Writes six work records and checks the monthly sums and labels. Only February has hours. Normal:
// 8 (08–17, less 1 h break) + 10.5 (22–06 crosses midnight, 8 − 1 = 7 h × wage_multiplier 1.5) +
// 7.5 (09–17, less 0.5) + 4 (08–12) = 30. Overtime: 18–21 = 3 h × 1.5 = 4.5. The fourth record's
// overtime adds nothing because is_overtime is false.
void TestDashboardCharts::workHoursByMonth()
{
    const QString employee = m_fixture->writeId("employees", {{"name", "saat ustası"}});
    // Each record goes from the new employee to accounts/claims with value 1 in lira. Its date is
    // passed in write's separate third argument as a one-element array.
    const auto tallet = [&](qint64 date, QJsonObject fields) {
        fields.insert("_from", employee);
        fields.insert("_to", "accounts/claims");
        fields.insert("currency", "TRY");
        fields.insert("value", 1);
        m_fixture->write("ledger", fields, {{"date", QJsonArray{double(date)}}});
    };
    // 10 × 24 × 3600 × 1000 = 864000000 ms = 10 days, so this is 11 February, 00:00.
    const qint64 midFebruary = kFebruary2025 + 10 * 24 * 3600 * 1000LL;
    tallet(kFebruary2025, {{"start_time", "08:00"}, {"end_time", "17:00"}, {"break_time", "01:00"}});
    tallet(
        midFebruary,
        {{"start_time", "22:00"}, {"end_time", "06:00"}, {"break_time", "01:00"}, {"wage_multiplier", 1.5}});
    tallet(midFebruary, {{"start_time", "09:00"},
                         {"end_time", "17:00"},
                         {"break_time", "00:30"},
                         {"is_overtime", true},
                         {"overtime_start_time", "18:00"},
                         {"overtime_end_time", "21:00"},
                         {"overtime_multiplier", 1.5}});
    tallet(midFebruary, {{"start_time", "08:00"},
                         {"end_time", "12:00"},
                         {"is_overtime", false},
                         {"overtime_start_time", "18:00"},
                         {"overtime_end_time", "21:00"}});
    // Unreadable: adds nothing, and the chart still draws.
    tallet(midFebruary, {{"start_time", "08:00"}, {"end_time", "8:xx"}, {"break_time", "00:00"}});
    // The next year's first moment is not loaded.
    tallet(kStart2026, {{"start_time", "08:00"}, {"end_time", "17:00"}});

    AnnualWorkHoursChartState &state = hoursChart()->state();
    // Five of the six records fall in 2025; the record at kStart2026 is outside the window. The
    // unreadable record still loads and is counted.
    QVERIFY(waitUntil([&] { return state.entries.size() == 5 && !state.isLoading.value(); }));
    const QList<ChartData> months = state.getMonthlyWorkHours();
    QCOMPARE(months.size(), 12);
    // The app's default language is Turkish, so the short month names are Turkish.
    QCOMPARE(months[0].month, QStringLiteral("Oca"));
    QCOMPARE(months[1].month, QStringLiteral("Şub"));
    for (int month = 0; month < 12; ++month) {
        QCOMPARE(months[month].normalHours, month == 1 ? 30.0 : 0.0);
        QCOMPARE(months[month].overtimeHours, month == 1 ? 4.5 : 0.0);
    }

    WorkHoursChartView *view = hoursChart()->chartView();
    QCOMPARE(hoursChart()->chartArea()->currentWidget(), view);
    // Only the two non-zero February columns get a label. Series 0 is normal hours and series 1 is
    // overtime. 30 hours reads "3 Gün 6 Saat", so the label counts a day as 8 hours (3 × 8 + 6).
    const QList<WorkHoursChartView::Label> labels = view->labels();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels[0].month, 1);
    QCOMPARE(labels[0].series, 0);
    QCOMPARE(labels[0].text, QStringLiteral("3 Gün 6 Saat"));
    QCOMPARE(labels[1].series, 1);
    QCOMPARE(labels[1].text, QStringLiteral("4.5 Saat"));
    // tooltipText takes the month index and the series index, and joins month, series name and
    // value.
    QCOMPARE(view->tooltipText(1, 1), QStringLiteral("Şub · Mesai Saatleri: 4.5 Saat"));
    // The grab waits out the view's animation after the resize, so it draws the finished chart.
    hoursChart()->resize(560, 560);
    QTest::qWait(WorkHoursChartView::kAnimationMs + 100);
    QVERIFY(!hoursChart()->grab().isNull());
}

// Four languages × two widths give eight rows, each named after its language and width.
void TestDashboardCharts::workHoursReadableInANarrowCard_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    // The card is about 470 pixels wide in a 1280 × 800 window, its chart 440. French and German have
    // the widest month names ("mars", "sept.", "März").
    for (const char *language : {"tr_TR", "en_US", "fr_FR", "de_DE"})
        for (const int width : {440, 900})
            QTest::addRow("%s, %d", language, width) << QString::fromLatin1(language) << width;
}

// At the card's size on a 1280 × 800 window and wider, every month name shows whole and every column
// keeps its label, and no two labels cover each other.
void TestDashboardCharts::workHoursReadableInANarrowCard()
{
    // Builds twelve months with normal hours 165 to 220 and 24.5 overtime hours in the odd months
    // (January, March, …), so every month has a column.
    QFETCH(QString, language);
    QFETCH(int, width);
    QList<ChartData> months;
    // QLocale's "MMM" pattern gives the short month name in the row's language, the same text the
    // axis should show.
    for (int month = 1; month <= 12; ++month)
        months.append({QLocale(language).toString(QDate(2025, month, 1), QStringLiteral("MMM")),
                       160.0 + 5 * month, month % 2 ? 24.5 : 0});
    WorkHoursChartView view;
    view.resize(width, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setMonths(months);
    // The month axis shows each name whole once the chart is laid out.
    const auto missingNames = [&view, &months] {
        QStringList shown;
        for (const QGraphicsItem *item : view.scene()->items()) {
            if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item); text && text->isVisible())
                shown.append(text->toPlainText());
        }
        QStringList missing;
        for (const ChartData &month : months)
            if (!shown.contains(month.month))
                missing.append(month.month);
        return missing.join(u' ');
    };
    QTRY_COMPARE(missingNames(), QString());

    // placedLabels must hold as many entries as labels, so no label is dropped to make room.
    const QList<WorkHoursChartView::PlacedLabel> placed = view.placedLabels();
    QCOMPARE(placed.size(), view.labels().size());
    // plotArea is in chart coordinates; mapping it to the scene lets it be compared with the
    // placed areas. A 1-pixel tolerance allows for rounding at both edges.
    const QRectF plot = view.chart()->mapToScene(view.chart()->plotArea()).boundingRect();
    for (qsizetype i = 0; i < placed.size(); ++i) {
        QVERIFY(placed[i].area.left() >= plot.left() - 1 && placed[i].area.right() <= plot.right() + 1);
        // Each pair is checked once (j starts after i), and a failure names both labels.
        for (qsizetype j = i + 1; j < placed.size(); ++j)
            QVERIFY2(!placed[i].area.intersects(placed[j].area),
                     qPrintable(placed[i].label.text + " / " + placed[j].label.text));
    }
}

// Slice order is other income, other expense, project income, personnel expense, contractor
// expense, project expenses. In "every kind", other income 550 = 500 from other_revenues + 50 from
// main to itself. Other expense 1120 = 120 to other_expenses + 1000 to another account.
void TestDashboardCharts::incomeExpenseSums_data()
{
    QTest::addColumn<QList<std::shared_ptr<LedgerModel>>>("entries");
    QTest::addColumn<QList<double>>("sums");
    const QString main = QStringLiteral("accounts/main");
    QTest::newRow("every kind") << QList{edge("projects/p1", main, 10000),
                                         edge("accounts/other_revenues", main, 500),
                                         edge(main, main, 50),
                                         edge(main, "employees/e1", 3000),
                                         edge(main, "project_contractors/l1", 2000),
                                         edge(main, "projects/p1", 700),
                                         edge(main, "accounts/other_expenses", 120),
                                         edge(main, "accounts/bank", 1000)}
                                << QList<double>{550, 1120, 10000, 3000, 2000, 700};
    // The collection decides: "projectsx/p1" is not a project, so its 7 is other income.
    // "projects" with no key still counts as project income.
    QTest::newRow("into the account from a project only by its collection")
        << QList{edge("projectsx/p1", main, 7), edge("projects", main, 9)} << QList<double>{7, 0, 9, 0, 0, 0};
    // Only records with accounts/main at one end count.
    QTest::newRow("another account's records add nothing")
        << QList{edge("accounts/bank", "employees/e1", 10)} << QList<double>{0, 0, 0, 0, 0, 0};
    QTest::newRow("no target is another expense")
        << QList{edge(main, QString(), 5)} << QList<double>{0, 5, 0, 0, 0, 0};
    // With no records the six slices are still there, each zero.
    QTest::newRow("none") << QList<std::shared_ptr<LedgerModel>>{} << QList<double>{0, 0, 0, 0, 0, 0};
    // Lira is chosen: a record without currency is lira, other currencies are never added.
    QTest::newRow("a record without currency is lira")
        << QList{edge(main, "employees/e1", 100, std::nullopt), edge(main, "employees/e1", 0.1, QString()),
                 edge(main, "employees/e1", 0.2)}
        << QList<double>{0, 0, 0, 100.3, 0, 0};
    QTest::newRow("other currencies add nothing")
        << QList{edge(main, "employees/e1", 40, QStringLiteral("USD")),
                 edge("projects/p1", main, 7, QStringLiteral("EUR"))}
        << QList<double>{0, 0, 0, 0, 0, 0};
}

// Fills a state's entries by hand, with no load and no service, and checks its sums with lira as
// the currency. It then checks what the pie view makes of those sums.
void TestDashboardCharts::incomeExpenseSums()
{
    QFETCH(QList<std::shared_ptr<LedgerModel>>, entries);
    QFETCH(QList<double>, sums);
    AnnualIncomeExpenseChartState state;
    state.entries.replaceAll(entries);
    const QList<PieData> slices = state.getIncomeExpenseData();
    QCOMPARE(amounts(slices), sums);

    IncomeExpensePieView view;
    view.setSlices(slices, QStringLiteral("TRY"));
    const QStringList legend{"Diğer Gelir",     "Diğer Gider",      "Proje Geliri",
                             "Personel Gideri", "Yüklenici Gideri", "Proje Masrafları"};
    // All six categories stay in the legend whatever the sums, including all zeros.
    QCOMPARE(view.legendLabels(), legend);
    // Nothing to share out draws no slice, not one slice as the whole circle.
    QCOMPARE(view.isEmpty(), std::all_of(sums.begin(), sums.end(), [](double sum) { return sum == 0; }));
    const Formating formating;
    // The first amount must read exactly as Formating writes the sum in lira, so the view and
    // Formating cannot drift apart.
    QCOMPARE(view.amountTexts()[0], formating.currency(formating.plain(sums[0]), QStringLiteral("TRY")));
    // Only the "every kind" row has 550 as its first sum, so the tooltip is checked for that row
    // alone.
    if (sums[0] == 550)
        QCOMPARE(view.tooltipText(0), QStringLiteral("Diğer Gelir: ₺550.00"));
}

// Pie sums total 90150.75 in every row. Slice 2 is 48000 / 90150.75 ≈ 53 %, slice 3 ≈ 19 %, slice
// 4 ≈ 13 % and slice 1 ≈ 2 %. The row names give these shares, and each row sets the label
// position expected at that size.
void TestDashboardCharts::pieAmountsInsideOnlyWhereTheyFit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("slice");
    QTest::addColumn<int>("position");
    const QSize card(450, 375);
    QTest::newRow("card, 53 %") << card << 2 << int(QPieSlice::LabelInsideHorizontal);
    QTest::newRow("card, 19 %") << card << 3 << int(QPieSlice::LabelInsideHorizontal);
    // Too narrow at half the radius for a level amount, long enough for one along the radius.
    QTest::newRow("card, 13 %") << card << 4 << int(QPieSlice::LabelInsideNormal);
    QTest::newRow("card, 2 %") << card << 1 << int(QPieSlice::LabelOutside);
    // At 1000 × 900 the same 13 % slice is large enough for a level label inside.
    QTest::newRow("large, 13 %") << QSize(1000, 900) << 4 << int(QPieSlice::LabelInsideHorizontal);
}

void TestDashboardCharts::pieAmountsInsideOnlyWhereTheyFit()
{
    QFETCH(QSize, size);
    QFETCH(int, slice);
    QFETCH(int, position);
    IncomeExpensePieView view;
    QList<PieData> slices;
    const QList<double> sums{6500, 2100, 48000, 17250.75, 12000, 4300};
    for (int category = 0; category < int(sums.size()); ++category)
        slices.append(
            {AnnualIncomeExpenseChartState::categoryLabel(category), Money::fromDouble(sums[category])});
    view.setSlices(slices, QStringLiteral("TRY"));
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Waits until the plot area spans more than half the view, so the positions are read after
    // layout and not from the first pass.
    QTRY_VERIFY(view.chart()->plotArea().width() > size.width() / 2);
    // The position is chosen after layout, so it is compared with retries.
    QTRY_COMPARE(int(view.series()->slices()[slice]->labelPosition()), position);
}

// topRight totals 800000. Its first slice is zero, so slice 1 (20000, 2.5 %) starts at the top of
// the pie and its amount goes outside. The last row's 6000 of 656000 (about 0.9 %) is the pie's
// final slice, ending at the top from the left.
void TestDashboardCharts::pieAmountOutsideShowsWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<double>>("sums");
    QTest::addColumn<int>("slice");
    // A small "Diğer Gider" first: its amount goes out near the top.
    const QList<double> topRight{0, 20000, 480000, 150000, 90000, 60000};
    QTest::newRow("card, near the top") << QSize(450, 300) << topRight << 1;
    QTest::newRow("low card, near the top") << QSize(450, 240) << topRight << 1;
    QTest::newRow("wide card, near the top") << QSize(700, 260) << topRight << 1;
    // A small last slice: its amount goes out near the top on the left.
    QTest::newRow("card, top left") << QSize(450, 300) << QList<double>{300000, 0, 200000, 90000, 60000, 6000}
                                    << 5;
}

// An amount placed outside its slice shows whole, within the chart's plot area, beside its arm.
void TestDashboardCharts::pieAmountOutsideShowsWhole()
{
    QFETCH(QSize, size);
    QFETCH(QList<double>, sums);
    QFETCH(int, slice);
    IncomeExpensePieView view;
    QList<PieData> slices;
    for (int category = 0; category < int(sums.size()); ++category)
        slices.append(
            {AnnualIncomeExpenseChartState::categoryLabel(category), Money::fromDouble(sums[category])});
    view.setSlices(slices, QStringLiteral("TRY"), false);
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QPieSlice *small = view.series()->slices()[slice];
    // The amount is searched for only once the slice's label has moved outside.
    QTRY_COMPARE(int(small->labelPosition()), int(QPieSlice::LabelOutside));
    const QString amount = view.amountTexts()[slice];
    QString seen;
    // Looks for a visible text item that reads exactly the amount and lies within the plot area
    // grown by 1 pixel on each side. On the way it writes every visible text's position and size,
    // then the plot area, into seen, so a failure shows where the amount went.
    const auto shownWhole = [&] {
        const QRectF plot = view.chart()->mapToScene(view.chart()->plotArea()).boundingRect();
        seen.clear();
        for (const QGraphicsItem *item : view.scene()->items()) {
            const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
            if (!text || !text->isVisible())
                continue;
            const QRectF at = text->sceneBoundingRect();
            seen += QStringLiteral(" '%1' at %2,%3 %4×%5;")
                        .arg(text->toPlainText())
                        .arg(at.x())
                        .arg(at.y())
                        .arg(at.width())
                        .arg(at.height());
            if (text->toPlainText() == amount && plot.adjusted(-1, -1, 1, 1).contains(at))
                return true;
        }
        seen += QStringLiteral(" plot %1,%2 %3×%4")
                    .arg(plot.x())
                    .arg(plot.y())
                    .arg(plot.width())
                    .arg(plot.height());
        return false;
    };
    QTRY_VERIFY2(shownWhole(), qPrintable(amount + ":" + seen));
    // Moving the amount outside must not shrink the pie below kSmallestPieSize.
    QVERIFY(view.series()->pieSize() >= IncomeExpensePieView::kSmallestPieSize);
    // Saves a screenshot in the light and the dark theme, named after the data tag with spaces
    // turned into underscores. It waits 50 ms after each switch so the view repaints, and restores
    // the theme the test found.
    const bool dark = settings().isDarkMode();
    for (const bool darkMode : {false, true}) {
        settings().setIsDarkMode(darkMode);
        QTest::qWait(50);
        QVERIFY(view.grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/pie_amount_outside_%1_%2.png")
                                     .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'),
                                          darkMode ? "dark" : "light")));
    }
    settings().setIsDarkMode(dark);
}

// Writes three June payments from accounts/main to one employee in lira, dollars and no currency.
// It then checks that choosing a currency sums again without a query, while a year or an account
// choice reloads with only that field changed.
void TestDashboardCharts::incomeExpenseChoices()
{
    AnnualIncomeExpenseChart *card = cashChart();
    AnnualIncomeExpenseChartState &state = card->state();
    const QString employee = m_fixture->writeId("employees", {{"name", "kasa testi"}});
    const QString bank = m_fixture->writeId("accounts", {{"name", "yapı BANKASI"}});
    // 160 × 24 × 3600 × 1000 = 13824000000 ms is beyond int's range, so 1000LL keeps the product
    // in 64 bits. The result is 10 June 2025.
    const double june = double(kStart2025 + 160 * 24 * 3600 * 1000LL);
    m_fixture->write("ledger",
                     {{"_from", "accounts/main"}, {"_to", employee}, {"value", 3000}, {"currency", "TRY"}},
                     {{"date", QJsonArray{june}}});
    m_fixture->write("ledger",
                     {{"_from", "accounts/main"}, {"_to", employee}, {"value", 40}, {"currency", "USD"}},
                     {{"date", QJsonArray{june}}});
    // A record without currency is lira: the year's load leaves it in.
    m_fixture->write("ledger", {{"_from", "accounts/main"}, {"_to", employee}, {"value", 500}},
                     {{"date", QJsonArray{june}}});
    // Personnel expense in lira is 3000 + 500 (the record without currency) = 3500; the 40 dollars
    // are left out.
    QVERIFY(waitUntil([&] {
        return !state.isLoading.value() &&
               state.getIncomeExpenseData()[AnnualIncomeExpenseChartState::employeeExpense].amount ==
                   Money::fromDouble(3500);
    }));
    QTRY_COMPARE(card->chartView()->amountTexts().value(AnnualIncomeExpenseChartState::employeeExpense),
                 QStringLiteral("₺3,500.00"));
    // The bank account is new, so the test waits until the picker lists it before choosing it
    // below.
    QVERIFY(waitUntil([&] { return card->accountPicker()->itemIds().contains(bank); }));
    const auto lastVars = [this] {
        return yearFilters(AnnualIncomeExpenseChartState::kQuery).constLast().value("vars").toObject();
    };

    // A currency chosen sums the records loaded again, without a load; the year and the account reload
    // with that choice alone changed.
    m_fixture->recorder().clear();
    Q_EMIT card->currencyPicker()->activated(card->currencyPicker()->findText("USD"));
    // Picking a currency sends no filter; the sums come from the records already loaded.
    QVERIFY(yearFilters(AnnualIncomeExpenseChartState::kQuery).isEmpty());
    QCOMPARE(card->currencyPicker()->code(), QStringLiteral("USD"));
    QCOMPARE(amounts(state.getIncomeExpenseData()), (QList<double>{0, 0, 0, 40, 0, 0}));
    // In dollars only the 40 remains, in the personnel slot (index 3), written with the dollar
    // sign.
    QCOMPARE(card->chartView()->amountTexts()[3], QStringLiteral("$40.00"));

    QTest::mouseClick(card->yearNavigator()->previousButton(), Qt::LeftButton);
    QVERIFY(loaded(state));
    // Built from local time to match how the app starts its years.
    const qint64 start2024 = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    QCOMPARE(lastVars(),
             QJsonObject({{"acoount", "accounts/main"}, {"startdate", start2024}, {"enddate", kStart2025}}));
    // A year without records: six zero slices, all six in the legend.
    QCOMPARE(amounts(state.getIncomeExpenseData()), (QList<double>{0, 0, 0, 0, 0, 0}));
    QCOMPARE(card->chartView()->legendLabels().size(), 6);
    QVERIFY(card->chartView()->isEmpty());
    QVERIFY(!card->grab().isNull());

    // Choosing the bank keeps the year and changes only the account in the query.
    Q_EMIT card->accountPicker()->activated(card->accountPicker()->itemIds().indexOf(bank));
    QVERIFY(loaded(state));
    QCOMPARE(lastVars(), QJsonObject({{"acoount", bank}, {"startdate", start2024}, {"enddate", kStart2025}}));
    // Two filters since the clear: 2024 for accounts/main and 2024 for the bank.
    QCOMPARE(yearFilters(AnnualIncomeExpenseChartState::kQuery).size(), 2);

    // Puts the shared card back to accounts/main, lira and 2025, and checks that the picker
    // follows the state.
    state.selectAccount("accounts/main");
    state.selectCurrency("TRY");
    state.selectYear(2025);
    QVERIFY(loaded(state));
    QCOMPARE(card->accountPicker()->currentData().toString(), QStringLiteral("accounts/main"));
}

// Replaces the shared account list and checks what the cash card's picker lists, in what order and
// with which selection, then restores the list.
void TestDashboardCharts::accountPickerItems()
{
    const QList<std::shared_ptr<AccountModel>> saved = accountsList().value();
    const auto account = [](const QString &key, std::optional<QString> name, bool archived = false) {
        return std::make_shared<AccountModel>(
            AccountModel{.id = "accounts/" + key, .key = key, .archived = archived, .name = std::move(name)});
    };
    accountsList().replaceAll({account("main", "ana KASA"), account("claims", "Alacaklar"),
                               account("bank", "eski banka", true), account("other_revenues", "Gelirler"),
                               account("other_expenses", "Giderler"), account("unnamed", std::nullopt)});
    AccountPicker *picker = cashChart()->accountPicker();
    // The claims, other_revenues and other_expenses accounts are left out; the archived bank
    // stays. The unnamed account has empty text and comes first. Names are shown title-cased ("ana
    // KASA" becomes "Ana Kasa").
    QCOMPARE(picker->itemIds(), (QStringList{"accounts/unnamed", "accounts/main", "accounts/bank"}));
    QCOMPARE(picker->itemText(0), QString());
    QCOMPARE(picker->itemText(1), QStringLiteral("Ana Kasa"));
    QCOMPARE(picker->itemText(2), QStringLiteral("Eski Banka"));
    // The selection is the state's account, accounts/main.
    QCOMPARE(picker->currentIndex(), 1);

    // In the language's alphabet, whatever order the list holds them in (the newest first, say).
    accountsList().replaceAll({account("a6", "ziraat"), account("a5", "Şantiye Kasası"),
                               account("a4", "İş Bankası"), account("a3", "Irmak Şube"),
                               account("a2", "Çek Hesabı"), account("a1", "banka"),
                               account("main", "ana KASA")});
    QStringList texts;
    for (int i = 0; i < picker->count(); ++i)
        texts << picker->itemText(i);
    QCOMPARE(texts, (QStringList{"Ana Kasa", "Banka", "Çek Hesabı", "Irmak Şube", "İş Bankası",
                                 "Şantiye Kasası", "Ziraat"}));
    // After the list changes, the selection is found again by account id, not by index.
    QCOMPARE(picker->currentData().toString(), QStringLiteral("accounts/main"));

    // Without the chosen account the picker shows no selection; the choice stays.
    accountsList().replaceAll({account("bank", "eski banka", true)});
    // The state keeps accounts/main even though the picker can no longer show it.
    QCOMPARE(picker->currentIndex(), -1);
    QCOMPARE(cashChart()->state().acoount.value(), QStringLiteral("accounts/main"));
    accountsList().replaceAll(saved);
}

// Holds two year answers and releases them in reverse order, checking that the older request's
// late answer is dropped. Each record is 08:00–10:00 on 3 March of its year, which gives 2 hours
// in March.
void TestDashboardCharts::lateYearAnswerDropped()
{
    const QString employee = m_fixture->writeId("employees", {{"name", "geç cevap"}});
    const auto tallet = [&](int year) {
        const qint64 date = QDateTime(QDate(year, 3, 3), QTime(9, 0)).toMSecsSinceEpoch();
        return m_fixture->writeId("ledger",
                                  {{"_from", employee},
                                   {"_to", "accounts/claims"},
                                   {"currency", "TRY"},
                                   {"value", 1},
                                   {"start_time", "08:00"},
                                   {"end_time", "10:00"}},
                                  {{"date", QJsonArray{double(date)}}});
    };
    tallet(2024);
    const QString entry2023 = tallet(2023);
    AnnualWorkHoursChart *card = hoursChart();
    QVERIFY(loaded(card->state()));

    // From here each collection.filter answer is held by the proxy until released, so each click
    // leaves one request waiting.
    m_fixture->proxy().holdAction("collection.filter");
    QTest::mouseClick(card->yearNavigator()->previousButton(), Qt::LeftButton); // 2024
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 1);
    QTest::mouseClick(card->yearNavigator()->previousButton(), Qt::LeftButton); // 2023
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 2);
    // The state keeps loading while the newest request has no answer.
    QVERIFY(card->state().isLoading.value());

    // 2023's answer first, then 2024's late one, which is dropped.
    m_fixture->proxy().release(1);
    QVERIFY(loaded(card->state()));
    QCOMPARE(entryIds(card->state()), QStringList{entry2023});
    // 2024's answer arrives after 2023's; waiting 300 ms gives it time to reach the state, which
    // must ignore it.
    m_fixture->proxy().release(0);
    QTest::qWait(300);
    QCOMPARE(entryIds(card->state()), QStringList{entry2023});
    QCOMPARE(card->yearNavigator()->yearText(), QStringLiteral("2023"));
    QCOMPARE(card->state().getMonthlyWorkHours()[2].normalHours, 2.0);
    // Stops holding answers and moves the shared card back to 2025.
    m_fixture->proxy().stopHolding("collection.filter");
    card->state().selectYear(2025);
    QVERIFY(loaded(card->state()));
}

// Checks pushed updates against fresh loads, then cuts the service off. A failed refresh of the
// same year keeps its sums. A failed load of another year shows zeros and a waiting note instead.
// Once the service is restored, the year shown fills in.
void TestDashboardCharts::failedLoads()
{
    AnnualWorkHoursChartState &hours = hoursChart()->state();
    AnnualIncomeExpenseChartState &cash = cashChart()->state();
    QVERIFY(waitUntil([&] { return loaded(hours) && loaded(cash); }));
    const auto employeeExpense = [&] {
        return cash.getIncomeExpenseData()[AnnualIncomeExpenseChartState::employeeExpense].amount.toDouble();
    };
    const double expenseBefore = employeeExpense();
    const QString employee = m_fixture->writeId("employees", {{"name", "kesinti"}});
    // Day 100 after 1 January is 11 April (month index 3). The 08–12 record adds 4 hours; the
    // check uses >= because other tests' records may already be in April.
    m_fixture->write("ledger",
                     {{"_from", employee},
                      {"_to", "accounts/claims"},
                      {"currency", "TRY"},
                      {"value", 1},
                      {"start_time", "08:00"},
                      {"end_time", "12:00"}},
                     {{"date", QJsonArray{double(kStart2025 + 100 * 24 * 3600 * 1000LL)}}});
    const QJsonObject payment = m_fixture->write(
        "ledger", {{"_from", "accounts/main"}, {"_to", employee}, {"value", 25}, {"currency", "TRY"}},
        {{"date", QJsonArray{double(kStart2025 + 100 * 24 * 3600 * 1000LL)}}});
    // The pushed records join the year's charts by themselves.
    QVERIFY(waitUntil([&] {
        return loaded(hours) && loaded(cash) && hours.getMonthlyWorkHours()[3].normalHours >= 4 &&
               employeeExpense() == expenseBefore + 25;
    }));
    {
        // A record edited into another currency and one archived move the sums as a fresh load
        // of the year shows them, in each currency.
        QJsonObject edited = payment;
        edited.insert("currency", "USD");
        edited.insert("value", 40);
        // 40 days after 1 January is 10 February. 09:00–10:20 is 1 h 20 min × 1.5 = 2 hours, which
        // the archive below removes again.
        const QString shift =
            m_fixture->writeId("ledger",
                               {{"_from", employee},
                                {"_to", "accounts/claims"},
                                {"currency", "TRY"},
                                {"value", 1},
                                {"start_time", "09:00"},
                                {"end_time", "10:20"},
                                {"wage_multiplier", 1.5}},
                               {{"date", QJsonArray{double(kStart2025 + 40 * 24 * 3600 * 1000LL)}}});
        cash.selectCurrency(QStringLiteral("USD"));
        // Dollar sums are taken before the edit, so the edit's effect on dollars can be checked as
        // a difference.
        const QList<double> usdBefore = amounts(cash.getIncomeExpenseData());
        cash.selectCurrency(QStringLiteral("TRY"));
        m_fixture->write(
            "ledger", edited,
            {{"date", QJsonArray{edited.value("date")}}, {"replaces", QJsonArray{payment.value("_id")}}});
        QVERIFY(m_fixture->managerClient()
                    .run("ledger.archive", {{"ids", QJsonArray{shift}}})
                    .errorCode()
                    .isEmpty());
        // With the payment moved to dollars, the lira personnel sum returns to its value before
        // the payment.
        QVERIFY(waitUntil([&] { return employeeExpense() == expenseBefore; }));
        AnnualWorkHoursChartState freshHours;
        AnnualIncomeExpenseChartState freshCash;
        freshHours.selectYear(2025);
        freshCash.selectYear(2025);
        QVERIFY(waitUntil([&] { return !freshHours.isLoading.value() && !freshCash.isLoading.value(); }));
        // The archive reaches the live state asynchronously, so the test waits for February to
        // match the fresh load before comparing every month.
        QVERIFY(waitUntil([&] {
            return hours.getMonthlyWorkHours()[1].normalHours ==
                   freshHours.getMonthlyWorkHours()[1].normalHours;
        }));
        for (int month = 0; month < 12; ++month) {
            QCOMPARE(hours.getMonthlyWorkHours()[month].normalHours,
                     freshHours.getMonthlyWorkHours()[month].normalHours);
            QCOMPARE(hours.getMonthlyWorkHours()[month].overtimeHours,
                     freshHours.getMonthlyWorkHours()[month].overtimeHours);
        }
        // Each currency is compared in turn, because one loaded state holds every currency of the
        // year.
        for (const QString currency : {"TRY", "USD"}) {
            cash.selectCurrency(currency);
            freshCash.selectCurrency(currency);
            QCOMPARE(amounts(cash.getIncomeExpenseData()), amounts(freshCash.getIncomeExpenseData()));
        }
        QCOMPARE(amounts(cash.getIncomeExpenseData())[AnnualIncomeExpenseChartState::employeeExpense],
                 usdBefore[AnnualIncomeExpenseChartState::employeeExpense] + 40);
        cash.selectCurrency(QStringLiteral("TRY"));
    }
    const QList<ChartData> months = hours.getMonthlyWorkHours();
    const QList<PieData> slices = cash.getIncomeExpenseData();

    // The address is kept so the service can be restored after cutOffService.
    const ServiceAddress address = Server::serviceAddress();
    cutOffService();
    // A failed refresh of the year shown keeps its sums.
    hours.load();
    cash.load();
    QVERIFY(loaded(hours) && loaded(cash));
    QCOMPARE(hours.getMonthlyWorkHours()[3].normalHours, months[3].normalHours);
    QCOMPARE(amounts(cash.getIncomeExpenseData()), amounts(slices));

    // A failed refresh of the year already shown keeps the chart and shows no waiting note.
    for (const RecentListArea *area : {hoursChart()->chartArea(), cashChart()->chartArea()})
        QVERIFY(!area->isAwaitingService());

    // A failed load of another year never shows this year's sums under the new year, nor sums of
    // nothing as zeros: the charts wait for the service.
    QTest::mouseClick(hoursChart()->yearNavigator()->nextButton(), Qt::LeftButton);
    QTest::mouseClick(cashChart()->yearNavigator()->nextButton(), Qt::LeftButton);
    QVERIFY(loaded(hours) && loaded(cash));
    QCOMPARE(hours.year(), 2026);
    for (const ChartData &month : hours.getMonthlyWorkHours())
        QVERIFY(month.normalHours == 0 && month.overtimeHours == 0);
    QCOMPARE(hoursChart()->chartView()->labels().size(), 0);
    QCOMPARE(amounts(cash.getIncomeExpenseData()), (QList<double>{0, 0, 0, 0, 0, 0}));
    QCOMPARE(cashChart()->yearNavigator()->yearText(), QStringLiteral("2026"));
    for (const auto &[card, area] :
         {std::pair<QWidget *, RecentListArea *>{hoursChart(), hoursChart()->chartArea()},
          {cashChart(), cashChart()->chartArea()}}) {
        QVERIFY(area->isAwaitingService());
        // The chart area shows an AwaitingServiceNote with the waiting text. Screenshots of each
        // card are taken in both themes, and the theme found is restored.
        QCOMPARE(static_cast<AwaitingServiceNote *>(area->currentWidget())->text(),
                 QStringLiteral("Rakamlar sunucudan bekleniyor…"));
        const bool wasDark = settings().isDarkMode();
        for (const bool dark : {false, true}) {
            settings().setIsDarkMode(dark);
            QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
            QVERIFY(card->grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/dashboard_%1_offline_%2.png")
                                          .arg(card->objectName(), dark ? "dark" : "light")));
        }
        settings().setIsDarkMode(wasDark);
    }

    // Once the service is back the year shown fills in.
    Server::setServiceAddress(address);
    hours.load();
    cash.load();
    QVERIFY(loaded(hours) && loaded(cash));
    QCOMPARE(hours.year(), 2026);
    for (const RecentListArea *area : {hoursChart()->chartArea(), cashChart()->chartArea()})
        QVERIFY(!area->isAwaitingService());
    hours.selectYear(2025);
    cash.selectYear(2025);
    QVERIFY(loaded(hours) && loaded(cash));
}

// Reads the card titles, the first month name, a series name, the legend and the summary card's
// texts, first in Turkish and then while EnglishTables is alive.
void TestDashboardCharts::chartsAndSummariesFollowTheLanguage()
{
    SummaryCard *employees = summaryCard(QStringLiteral("WidgetEmployeeSummary"));
    QVERIFY(employees);
    const auto texts = [&] {
        return QStringList{
            hoursChart()->findChild<CardTitle *>()->text(),
            hoursChart()->chartView()->months().constFirst().month,
            hoursChart()->chartView()->tooltipText(0, 1).section(u'·', 1).section(u':', 0, 0).trimmed(),
            cashChart()->findChild<CardTitle *>()->text(),
            cashChart()->chartView()->legendLabels().join(u'|'),
            employees->titleLabel()->text(),
            employees->activeBox()->label(),
            employees->totalLabel()->text()};
    };
    const QStringList turkish = texts();
    QCOMPARE(
        turkish,
        (QStringList{"Yıllık Çalışma Grafiği", "Oca", "Mesai Saatleri", "Yıllık Kasa Grafiği",
                     "Diğer Gelir|Diğer Gider|Proje Geliri|Personel Gideri|Yüklenici Gideri|Proje Masrafları",
                     "Personeller", "Aktif", "Toplam Bakiye"}));

    QStringList english;
    {
        // The tables are in force only inside this block, so the check that follows sees the
        // Turkish texts again.
        EnglishTables tables;
        english = texts();
    }
    QCOMPARE(english.at(0), QStringLiteral("Annual Working Hours Chart"));
    QCOMPARE(english.at(1), QStringLiteral("Jan"));
    QCOMPARE(english.at(3), QStringLiteral("Annual Cash Chart"));
    QVERIFY2(english.at(4).contains(QStringLiteral("Project Income")), qPrintable(english.at(4)));
    QCOMPARE(english.mid(5), (QStringList{"Employees", "Active", "Total Balance"}));
    // Every one of the eight texts must change with the language, not only the ones compared
    // exactly above.
    for (int i = 0; i < turkish.size(); ++i)
        QVERIFY2(english.at(i) != turkish.at(i), qPrintable(turkish.at(i)));
    QCOMPARE(texts(), turkish);
}
