/*
 * Produces the statement PDF in two steps. EmployeeStatementContent::make gathers every printed
 * text on the calling thread, and writeEmployeeStatementPdf turns only that copy into pages, so it
 * can run on any thread. The page starts with a header block: logo, name and balances on the left,
 * print time and title on the right, then a shaded period band and a framed hours table. The
 * records table follows, with the template footer on each page. generateEmployeeAccountPdf passes
 * both steps to generatePdfFromContent.
 */
#include "reports/employee_statement_pdf.h"

#include "records/balance_sign.h"
#include "reports/pdf_box.h"
#include "reports/pdf_document.h"
#include "reports/pdf_table.h"
#include "reports/pdf_template.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/tallet_functions.h"

namespace {

// kHeaderRule underlines the records header; kShade fills alternate record rows and the hours
// total row; kBand fills the period band and the hours header; payment rows print in green.
const QColor kHeaderRule(0x26, 0x32, 0x38);
const QColor kShade(0xF5, 0xF5, 0xF5);
const QColor kBand(0xEE, 0xEE, 0xEE);
const QColor kPaymentGreen(0x4C, 0xAF, 0x50);

constexpr qreal kHeaderMinHeight = 90;
constexpr qreal kStatementLogoSide = 150;
constexpr qreal kIndent = 10;
constexpr qreal kBandHeight = 22;
constexpr qreal kHoursBlockWidth = 300;
constexpr qreal kHoursPadding = 3;
constexpr qreal kDateColumnWidth = 50;

// A block moved `indent` points to the right.
PdfBlockPtr indented(PdfBlockPtr block, qreal indent = kIndent)
{
    // The fixed-width spacer pushes the block right, and stretch 1 gives the block all the
    // remaining width.
    auto row = std::make_unique<PdfRow>();
    row->add(std::make_unique<PdfSpacer>(0, indent));
    row->add(std::move(block), 1);
    return row;
}

PdfBlockPtr headerRow(const EmployeeStatementContent &content)
{
    auto left = std::make_unique<PdfColumn>(3);
    left->add(std::make_unique<PdfImageBlock>(content.logo, QSizeF(kStatementLogoSide, kStatementLogoSide),
                                              Qt::AlignHCenter));
    left->add(indented(textBlock(content.name, pdfStyle(11, true))));
    // One line per currency with a balance: the code in regular type, the amount in bold.
    for (const auto &[code, amount] : content.balances) {
        PdfTextRow line;
        line.style = pdfStyle(9);
        line.spans = {{code, pdfStyle(9)}, {amount, pdfStyle(9, true)}};
        left->add(indented(std::make_unique<PdfParagraph>(std::move(line))));
    }

    auto right = std::make_unique<PdfColumn>();
    right->add(textBlock(content.printedAt, pdfStyle(9), Qt::AlignRight));
    right->add(textBlock(content.title, pdfStyle(14, true), Qt::AlignRight));

    auto row = std::make_unique<PdfRow>();
    // A zero-width spacer sets the header's minimum height to 90, and the stretching spacer in the
    // middle pushes the right column to the far edge.
    row->add(std::make_unique<PdfSpacer>(kHeaderMinHeight, 0));
    row->add(std::move(left));
    row->add(std::make_unique<PdfSpacer>(0), 1);
    row->add(std::move(right));
    return row;
}

PdfBlockPtr periodBand(const QString &period)
{
    auto row = std::make_unique<PdfRow>();
    // The band is 22 points tall; the stretch spacer right-aligns the period, which ends kIndent
    // before the edge. Padding is zeroed so the fill reaches the box edges.
    row->add(std::make_unique<PdfSpacer>(kBandHeight, 0));
    row->add(std::make_unique<PdfSpacer>(0), 1);
    row->add(textBlock(period, pdfStyle(9)));
    row->add(std::make_unique<PdfSpacer>(0, kIndent));
    PdfBox::Options band;
    band.fill = kBand;
    band.padding = QMarginsF();
    auto box = std::make_unique<PdfBox>(band);
    box->add(std::move(row));
    return box;
}

PdfBlockPtr hoursBlock(const EmployeeStatementContent &content)
{
    // With width 300 and padding 3, inner is 294, giving columns of 98, 98 and 294 - 196 = 98. The
    // last column takes what is left, so the three always add up to inner.
    const qreal inner = kHoursBlockWidth - 2 * kHoursPadding;
    PdfTable::Options options;
    options.cellPadding = QMarginsF(5, 3, 5, 3);
    options.headerFill = kBand;
    options.gridColour = Qt::black;
    options.gridWidth = 0.3;
    auto table = std::make_unique<PdfTable>(
        QList<PdfTable::Column>{{0, inner / 3}, {0, inner / 3}, {0, inner - 2 * (inner / 3)}}, options);
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter};
    for (qsizetype i = 0; i < content.hoursTable.size(); ++i) {
        // The first row becomes the header on the band fill; the last row, the totals, is bold and
        // shaded. A one-row table has only a header.
        const bool bold = i == 0 || i == content.hoursTable.size() - 1;
        PdfBlocks cells = PdfTable::textCells(content.hoursTable[i], pdfStyle(8, bold), alignments);
        if (i == 0)
            table->setHeader(std::move(cells));
        else
            table->addRow(std::move(cells), i == content.hoursTable.size() - 1 ? kShade : QColor());
    }

    PdfBox::Options frame;
    frame.padding = QMarginsF(kHoursPadding, kHoursPadding, kHoursPadding, kHoursPadding);
    frame.spacing = 3;
    // keepTogether is set on the frame so its title and table are laid out as one unit.
    frame.keepTogether = true;
    auto box = std::make_unique<PdfBox>(frame);
    box->add(textBlock(content.hoursTitle, pdfStyle(8, true)));
    box->add(std::move(table));
    auto row = std::make_unique<PdfRow>();
    row->add(std::move(box));
    return row;
}

PdfBlockPtr headerBlock(const EmployeeStatementContent &content)
{
    auto column = std::make_unique<PdfColumn>();
    column->add(headerRow(content));
    column->add(std::make_unique<PdfSpacer>(10));
    column->add(periodBand(content.period));
    column->add(std::make_unique<PdfSpacer>(10));
    column->add(hoursBlock(content));
    column->add(std::make_unique<PdfSpacer>(8));
    return column;
}

PdfBlockPtr recordsTable(const EmployeeStatementContent &content)
{
    PdfTable::Options options;
    // The records header prints only once, above the first page of rows.
    options.repeatHeader = false;
    options.cellPadding = QMarginsF(3, 3, 3, 3);
    options.alternateFill = kShade;
    options.headerRuleColour = kHeaderRule;
    options.headerRuleWidth = 0.3;
    // The date column is a little wider than 45 points, so that a date at 8 points fits on one line.
    auto table = std::make_unique<PdfTable>(
        QList<PdfTable::Column>{{0, kDateColumnWidth}, {0, 75}, {0, 90}, {0, 75}, {1, 0}, {1, 0}}, options);
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignLeft,  Qt::AlignLeft,
                                          Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
    table->setHeader(PdfTable::textCells(content.header, pdfStyle(8, true), alignments));
    const PdfTextStyle regular = pdfStyle(8);
    const PdfTextStyle payment = pdfStyle(8, false, kPaymentGreen);
    for (const StatementRow &row : content.rows)
        table->addRow(PdfTable::textCells(row.texts(), row.payment ? payment : regular, alignments));
    return table;
}

} // namespace

EmployeeStatementContent EmployeeStatementContent::make(const EmployeeModel &employee, const QString &period,
                                                        const QList<LedgerModel> &records)
{
    const Formating formating;
    EmployeeStatementContent content;
    content.company = companyData().value();
    content.name = formating.capitalize(employee.name.value_or(QString()));
    // An employee with no balance counts as zero in every currency, so the balance lines are then
    // empty.
    const CurrencyRates balance = employee.balance.value_or(CurrencyRates::zero());
    for (const QString &code : CurrencyRates::jsonOrder()) {
        // Each amount is first passed through BalanceSign for an employee balance; zero results
        // are skipped.
        const Money amount = BalanceSign::shown(BalanceKind::Employee, balance.moneyFor(code));
        if (!amount.isZero())
            content.balances.append({code + QStringLiteral(": "), formating.money(amount, code)});
    }
    const QDateTime now = Clock::now();
    // The print time is the locale date followed by a 24-hour "HH:mm" time.
    content.printedAt = formating.formatDate(now) + u' ' + now.toString(QStringLiteral("HH:mm"));
    content.title = StatementTexts::title();
    content.period = period;
    content.hoursTitle = StatementTexts::hoursTitle();
    content.hoursTable = StatementTexts::hoursTable(calculateTotalHours(records));
    content.header = StatementTexts::tableHeader();
    // Here "-" and " " are passed where the workbook passes no values.
    content.rows = statementRows(employee, records, QStringLiteral("-"), QStringLiteral(" "));
    return content;
}

PdfOutcome writeEmployeeStatementPdf(const EmployeeStatementContent &content)
{
    QString error;
    const std::optional<PdfPageTheme> theme = PdfTemplate::getPageTheme(&error);
    // Without a page theme the outcome has no bytes, only the error text.
    if (!theme)
        return {{}, error};
    // pdfTemplate is declared before document, so it is destroyed after it and outlives the footer
    // lambda that captures it by reference.
    const PdfTemplate pdfTemplate(content.company);
    PdfDocument document(*theme);
    document.setTitle(content.name + QStringLiteral(" - ") + content.title);
    document.setFooter([&pdfTemplate](const PdfPageContext &page) { return pdfTemplate.footer(page); });
    document.add(headerBlock(content));
    document.add(recordsTable(content));
    return {document.write(), {}};
}

void generateEmployeeAccountPdf(const EmployeeModel &employee, const QString &period,
                                const QList<LedgerModel> &records, QObject *context, PdfDone done)
{
    // The content maker and the writer are passed separately, together with `context` and `done`.
    generatePdfFromContent([&] { return EmployeeStatementContent::make(employee, period, records); },
                           writeEmployeeStatementPdf, context, std::move(done));
}
