/*
 * Lays out the project summary PDF from prepared content. A header block holds the logo, the
 * company's header text, the print time, the heading and the project name. Cards follow for the
 * balance, expenses, timesheets, duration and, only when there are contractors, the contractors,
 * separated by a fixed gap. card() gives every card the same framed box with its title first, and
 * each card builder adds its rows below that title. writeProjectSummaryPdf returns the written
 * bytes or the theme error. generateProjectSummaryPdf and projectSummaryPreview pair content
 * making with writing and hand both to generatePdfFromContent with a context and a done callback.
 */
#include "reports/project_summary_pdf.h"

#include "reports/pdf_box.h"
#include "reports/pdf_document.h"
#include "reports/pdf_table.h"
#include "reports/pdf_template.h"

namespace {

const QColor kCardFill(0xF5, 0xF5, 0xF5);
const QColor kCardBorder(0xE0, 0xE0, 0xE0);
const QColor kDarkBlue(0x0D, 0x47, 0xA1);
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kExpenseHeader(0xE0, 0xE0, 0xE0);
const QColor kPersonnelHeader(0xEE, 0xEE, 0xEE);
const QColor kNormalFill(0xE3, 0xF2, 0xFD);
const QColor kNormalText(0x21, 0x96, 0xF3);
const QColor kOvertimeFill(0xFF, 0xF3, 0xE0);
const QColor kOvertimeText(0xFF, 0x98, 0x00);

constexpr qreal kSummaryLogoSide = 170;
constexpr qreal kNameLineHeight = 25;
constexpr qreal kCardSpacing = 15;
constexpr qreal kDotSize = 10;

PdfBlockPtr summaryHeaderBlock(const ProjectSummaryContent &content, const PdfTemplate &pdfTemplate)
{
    auto left = std::make_unique<PdfColumn>(4);
    // The logo is placed in a 170 by 170 box above the company's header text.
    left->add(std::make_unique<PdfImageBlock>(content.logo, QSizeF(kSummaryLogoSide, kSummaryLogoSide)));
    left->add(
        pdfTemplate.markdownToRichText(content.company.value(QStringLiteral("headerMarkdown")).toString()));
    auto right = std::make_unique<PdfColumn>();
    right->add(textBlock(content.printedAt, pdfStyle(9), Qt::AlignRight));
    right->add(textBlock(content.heading, pdfStyle(16, true), Qt::AlignRight));

    auto top = std::make_unique<PdfRow>();
    // The left column takes stretch 1, so the right one keeps its natural width and holds the
    // print time and heading against the right edge.
    top->add(std::move(left), 1).add(std::move(right));
    auto name = std::make_unique<PdfRow>();
    name->add(std::make_unique<PdfSpacer>(kNameLineHeight, 0));
    // The name takes the stretch and is aligned right, so it ends at the right edge like the
    // heading above it.
    name->add(textBlock(content.projectName, pdfStyle(10, true), Qt::AlignRight), 1);

    auto column = std::make_unique<PdfColumn>();
    column->add(std::move(top));
    column->add(std::make_unique<PdfSpacer>(15));
    column->add(std::move(name));
    column->add(std::make_unique<PdfSpacer>(15));
    return column;
}

std::unique_ptr<PdfBox> card(const QString &title)
{
    PdfBox::Options options;
    options.fill = kCardFill;
    options.border = kCardBorder;
    options.borderWidth = 0.5;
    options.radius = 6;
    options.padding = QMarginsF(12, 10, 12, 10);
    options.spacing = 8;
    options.keepTogether = true;
    // All cards share this frame so they look alike. The title is always the first child, and
    // callers append below it.
    auto box = std::make_unique<PdfBox>(options);
    box->add(textBlock(title, pdfStyle(12, true, kDarkBlue)));
    return box;
}

PdfBlockPtr keyValue(const PdfKeyValue &line)
{
    // The label is regular and the value bold, both at 10 pt.
    return PdfRow::twoSided(textBlock(line.label, pdfStyle(10)), textBlock(line.value, pdfStyle(10, true)));
}

// Texts one below the other, centred.
PdfBlockPtr centredLines(std::initializer_list<std::pair<QString, PdfTextStyle>> lines)
{
    auto column = std::make_unique<PdfColumn>(2);
    for (const auto &[text, style] : lines)
        column->add(textBlock(text, style, Qt::AlignHCenter));
    return column;
}

// Labels over values in columns spread evenly.
PdfBlockPtr labelledColumns(std::initializer_list<PdfKeyValue> pairs)
{
    auto row = std::make_unique<PdfRow>();
    for (const PdfKeyValue &pair : pairs)
        row->add(centredLines({{pair.label, pdfStyle(9)}, {pair.value, pdfStyle(9, true)}}), 1);
    return row;
}

PdfBlockPtr balanceCard(const ProjectSummaryContent &content)
{
    auto box = card(content.balanceTitle);
    for (const PdfKeyValue &line : content.balance)
        box->add(keyValue(line));
    return box;
}

PdfBlockPtr expenseCell(const ProjectSummaryContent::ExpenseRow &row)
{
    auto cell = std::make_unique<PdfRow>();
    // A 10 by 10 fill with radius 5 draws a round dot in the category's colour.
    cell->add(std::make_unique<PdfFill>(QSizeF(kDotSize, kDotSize), row.colour, kDotSize / 2));
    cell->add(std::make_unique<PdfSpacer>(0, 5));
    cell->add(textBlock(row.name, pdfStyle(9)), 1);
    return cell;
}

PdfBlockPtr expenseCard(const ProjectSummaryContent &content)
{
    auto box = card(content.expenseTitle);
    box->add(keyValue(content.expenseTotal));
    // With no categories, the total still shows, followed by the grey message instead of an empty
    // table.
    if (content.expenseRows.isEmpty()) {
        box->add(textBlock(content.noExpenses, pdfStyle(10, false, kGrey), Qt::AlignHCenter));
        return box;
    }
    PdfTable::Options options;
    options.headerFill = kExpenseHeader;
    options.ruleColour = kCardBorder;
    options.cellPadding = QMarginsF(5, 4, 5, 4);
    // Flexes 2:1:1 give the category half of the table's width, and the amount and share a quarter
    // each.
    auto table = std::make_unique<PdfTable>(QList<PdfTable::Column>{{2, 0}, {1, 0}, {1, 0}}, options);
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
    // The header and the rows share these alignments, so titles sit over their figures.
    table->setHeader(PdfTable::textCells(content.expenseHeader, pdfStyle(10, true), alignments));
    for (const auto &row : content.expenseRows) {
        PdfBlocks cells;
        cells.push_back(expenseCell(row));
        cells.push_back(textBlock(row.amount, pdfStyle(9), Qt::AlignRight));
        cells.push_back(textBlock(row.share, pdfStyle(9, true), Qt::AlignRight));
        // No fill of its own and no alternate fill in the options, so body rows stay unfilled
        // between their rules.
        table->addRow(std::move(cells));
    }
    box->add(std::move(table));
    return box;
}

PdfBlockPtr hoursBox(const ProjectSummaryContent::HoursBox &hours, const QColor &fill, const QColor &colour)
{
    PdfBox::Options options;
    options.fill = fill;
    options.radius = 4;
    options.spacing = 3;
    auto box = std::make_unique<PdfBox>(options);
    box->add(centredLines({{hours.label, pdfStyle(9, true, colour)},
                           {hours.hours, pdfStyle(8)},
                           {hours.pay, pdfStyle(9, true)}}));
    return box;
}

PdfBlockPtr timesheetCard(const ProjectSummaryContent &content)
{
    auto box = card(content.timesheetTitle);
    box->add(keyValue(content.totalPay));
    auto boxes = std::make_unique<PdfRow>();
    boxes->add(hoursBox(content.normal, kNormalFill, kNormalText), 1);
    // A fixed gap between the two boxes, which split the rest of the width evenly.
    boxes->add(std::make_unique<PdfSpacer>(0, 10));
    boxes->add(hoursBox(content.overtime, kOvertimeFill, kOvertimeText), 1);
    box->add(std::move(boxes));
    // With no personnel rows, the card ends after the hour boxes with the grey message, and no
    // personnel title or table appears.
    if (content.personnelRows.isEmpty()) {
        box->add(textBlock(content.noPersonnel, pdfStyle(10, false, kGrey), Qt::AlignHCenter));
        return box;
    }
    box->add(textBlock(content.personnelTitle, pdfStyle(10, true), Qt::AlignHCenter));
    PdfTable::Options options;
    options.headerFill = kPersonnelHeader;
    options.ruleColour = kCardBorder;
    options.cellPadding = QMarginsF(5, 4, 5, 4);
    auto table =
        std::make_unique<PdfTable>(QList<PdfTable::Column>{{3, 0}, {1.5, 0}, {1.5, 0}, {2, 0}}, options);
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight};
    table->setHeader(PdfTable::textCells(content.personnelHeader, pdfStyle(9, true), alignments));
    for (const QStringList &row : content.personnelRows)
        table->addRow(PdfTable::textCells(row, pdfStyle(9), alignments));
    box->add(std::move(table));
    return box;
}

PdfBlockPtr durationCard(const ProjectSummaryContent &content)
{
    auto box = card(content.durationTitle);
    // The day count is printed large in dark blue, with its unit beneath.
    box->add(centredLines({{content.days, pdfStyle(20, true, kDarkBlue)}, {content.daysUnit, pdfStyle(10)}}));
    box->add(labelledColumns({content.firstDate, content.lastDate}));
    return box;
}

PdfBlockPtr contractorsCard(const ProjectSummaryContent &content)
{
    auto box = card(content.contractorsTitle);
    box->add(centredLines({{content.contractorBalance, pdfStyle(16, true, kDarkBlue)}}));
    box->add(labelledColumns({content.contractorTotal, content.contractorPaid}));
    box->add(centredLines({{content.contractorCount, pdfStyle(9)}}));
    return box;
}

} // namespace

PdfOutcome writeProjectSummaryPdf(const ProjectSummaryContent &content)
{
    QString error;
    const std::optional<PdfPageTheme> theme = PdfTemplate::getPageTheme(&error);
    // If the theme fails, nothing is laid out, and the result carries no bytes, only the error
    // text.
    if (!theme)
        return {{}, error};
    // The template gets the company object from the content, which is what it reads for the header
    // and footer texts.
    const PdfTemplate pdfTemplate(content.company);
    PdfDocument document(*theme);
    document.setTitle(content.projectName + QStringLiteral(" - ") + content.heading);
    // The footer captures the local template by reference, which holds only because
    // document.write() runs before this function returns.
    document.setFooter([&pdfTemplate](const PdfPageContext &page) { return pdfTemplate.footer(page); });
    document.add(summaryHeaderBlock(content, pdfTemplate));
    PdfBlocks cards;
    cards.push_back(balanceCard(content));
    cards.push_back(expenseCard(content));
    cards.push_back(timesheetCard(content));
    cards.push_back(durationCard(content));
    if (content.hasContractors)
        cards.push_back(contractorsCard(content));
    // Spacers go only between cards, never before the first one or after the last.
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i > 0)
            document.add(std::make_unique<PdfSpacer>(kCardSpacing));
        document.add(std::move(cards[i]));
    }
    // An empty error string goes with the written bytes.
    return {document.write(), {}};
}

void generateProjectSummaryPdf(const SummaryLinks &links, const SummaryEntries &expenses,
                               const ProjectModel &project, const SummaryEntries &timesheets,
                               Money workItemsTotal, const CurrencySums &payments, QObject *context,
                               PdfDone done)
{
    generatePdfFromContent(
        [&] {
            // make may throw TimeFormatError when a time text cannot be read.
            return ProjectSummaryContent::make(links, expenses, project, timesheets, workItemsTotal,
                                               payments);
        },
        writeProjectSummaryPdf, context, std::move(done));
}

PdfPreviewPage projectSummaryPreview(const SummaryLinks &links, const SummaryEntries &expenses,
                                     const ProjectModel &project, const SummaryEntries &timesheets,
                                     Money workItemsTotal, const CurrencySums &payments)
{
    const QString name = project.name.value_or(QString());
    PdfPreviewPage page;
    // For a project named "A" the title is "A_ozet", and an unnamed project gives "proje_ozet".
    page.title = (name.isEmpty() ? QStringLiteral("proje") : name) + QStringLiteral("_ozet");
    // [=] copies the lists, project, total and payments into the generator, so it can run after
    // this function has returned.
    page.generator = [=](QObject *context, PdfDone done) {
        generateProjectSummaryPdf(links, expenses, project, timesheets, workItemsTotal, payments, context,
                                  std::move(done));
    };
    return page;
}
