/*
 * Lays out and writes the proposal PDF from a ProposalContent: a header with logo, date, title and
 * the two parties in a shaded box, the item table, the totals, the offer and acceptance statements
 * each followed by a signature box, and the notes when there are any. generateProposalPdf builds
 * the content on the calling thread, then hands it to runPdfWorkWithLogo, which supplies the
 * company logo and runs the writer with it. proposalPreview wraps that generation as a page's
 * generator.
 */
#include "reports/proposal_pdf.h"

#include "reports/pdf_box.h"
#include "reports/pdf_document.h"
#include "reports/pdf_table.h"
#include "reports/pdf_template.h"
#include "utils/formating.h"
#include "utils/global_state.h"

namespace {

const QColor kShade(0xF5, 0xF5, 0xF5);
const QColor kHeaderRule(0x26, 0x32, 0x38);
const QColor kSignatureBorder(0x9E, 0x9E, 0x9E);
const QColor kSignatureText(0xE0, 0xE0, 0xE0);

constexpr qreal kProposalLogoSide = 170;
constexpr qreal kHeaderMinHeight = 60;
constexpr QSizeF kSignatureSize(200, 50);

PdfBlockPtr space(qreal height)
{
    return std::make_unique<PdfSpacer>(height);
}

PdfBlockPtr party(const QString &label, const QString &details)
{
    auto column = std::make_unique<PdfColumn>(4);
    column->add(textBlock(label, pdfStyle(8)));
    column->add(PdfTemplate().markdownToRichText(details));
    return column;
}

PdfBlockPtr proposalHeaderBlock(const ProposalContent &content)
{
    auto right = std::make_unique<PdfColumn>();
    right->add(textBlock(content.date, pdfStyle(9), Qt::AlignRight));
    right->add(textBlock(content.documentTitle, pdfStyle(16, true), Qt::AlignRight));
    auto top = std::make_unique<PdfRow>();
    // The spacer keeps the header row at least kHeaderMinHeight tall even without a logo.
    top->add(std::make_unique<PdfSpacer>(kHeaderMinHeight, 0));
    top->add(std::make_unique<PdfImageBlock>(content.logo, QSizeF(kProposalLogoSide, kProposalLogoSide)));
    // The stretching spacer pushes the date and title column to the right edge.
    top->add(std::make_unique<PdfSpacer>(0), 1);
    top->add(std::move(right));

    auto parties = std::make_unique<PdfRow>(Qt::AlignTop);
    // Both parties stretch equally and share the box's width, with a fixed gap between them.
    parties->add(party(content.projectLabel, content.projectDetails), 1);
    parties->add(std::make_unique<PdfSpacer>(0, 10));
    parties->add(party(content.contractorLabel, content.contractorDetails), 1);
    PdfBox::Options options;
    options.fill = kShade;
    options.radius = 6;
    options.padding = QMarginsF(10, 10, 10, 10);
    auto box = std::make_unique<PdfBox>(options);
    box->add(std::move(parties));

    auto column = std::make_unique<PdfColumn>();
    column->add(std::move(top));
    column->add(space(20));
    column->add(std::move(box));
    column->add(space(25));
    return column;
}

PdfBlockPtr itemsTable(const ProposalContent &content)
{
    PdfTable::Options options;
    options.cellPadding = QMarginsF(5, 5, 5, 5);
    options.alternateFill = kShade;
    options.headerRuleColour = kHeaderRule;
    options.headerRuleWidth = 0.5;
    // The quantity's column holds a quantity to its four decimals ("1250.1234") on one line.
    auto table = std::make_unique<PdfTable>(
        QList<PdfTable::Column>{{0, 100}, {0, 64}, {0, 50}, {0, 70}, {0, 70}}, options);
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                                          Qt::AlignRight};
    // The rows' least heights: 25 points for the header, 20 for an item (5 of padding each side).
    auto cells = [&](const QStringList &texts, const PdfTextStyle &style, qreal least) {
        PdfBlocks row = PdfTable::textCells(texts, style, alignments);
        auto strut = std::make_unique<PdfRow>();
        // The strut is the least height minus the 10 points of vertical padding, e.g. a 25-point
        // header row gets a 15-point strut.
        strut->add(std::make_unique<PdfSpacer>(least - 10, 0));
        // The strut sits beside the first cell, which takes the remaining width, so the whole row
        // reaches the least height.
        strut->add(std::move(row.front()), 1);
        row.front() = std::move(strut);
        return row;
    };
    table->setHeader(cells(content.itemHeader, pdfStyle(10, true), 25));
    for (const QStringList &item : content.items)
        table->addRow(cells(item, pdfStyle(9), 20));
    return table;
}

PdfBlockPtr totalsTable(const ProposalContent &content)
{
    PdfTable::Options options;
    options.repeatHeader = false;
    auto table = std::make_unique<PdfTable>(QList<PdfTable::Column>{{6, 0}, {1, 0}}, options);
    const QList<Qt::Alignment> right{Qt::AlignRight, Qt::AlignRight};
    for (qsizetype i = 0; i < content.totals.size(); ++i) {
        // The last total is the grand total: bold label, and its value bold at 10 points instead
        // of 8.
        const bool grand = i == content.totals.size() - 1;
        PdfBlocks row;
        row.push_back(textBlock(content.totals[i].first, pdfStyle(8, grand), Qt::AlignRight));
        row.push_back(textBlock(content.totals[i].second, pdfStyle(grand ? 10 : 8, grand), Qt::AlignRight));
        table->addRow(std::move(row));
    }
    return table;
}

// The dashed box for a signature and a stamp, at the right edge.
PdfBlockPtr signatureBox(const QString &label)
{
    PdfBox::Options options;
    options.border = kSignatureBorder;
    options.dashed = true;
    options.padding = QMarginsF();
    auto box = std::make_unique<PdfBox>(options);
    // This spacer fixes the box's width at the signature width.
    box->add(std::make_unique<PdfSpacer>(0, kSignatureSize.width()));
    auto inside = std::make_unique<PdfRow>();
    inside->add(std::make_unique<PdfSpacer>(kSignatureSize.height(), 0));
    inside->add(textBlock(label, pdfStyle(8, false, kSignatureText), Qt::AlignHCenter), 1);
    box->add(std::move(inside));
    auto row = std::make_unique<PdfRow>();
    // The stretching spacer pushes the signature box to the right edge.
    row->add(std::make_unique<PdfSpacer>(0), 1).add(std::move(box));
    return row;
}

void addStatement(PdfDocument &document, const QString &title, const QString &text, const QString &signature)
{
    document.add(textBlock(title, pdfStyle(12, true)));
    document.add(space(5));
    document.add(textBlock(text, pdfStyle(10)));
    document.add(space(20));
    document.add(signatureBox(signature));
}

} // namespace

PdfOutcome writeProposalPdf(const ProposalContent &content)
{
    QString error;
    const std::optional<PdfPageTheme> theme = PdfTemplate::getPageTheme(&error);
    // Without a page theme no bytes are written and the theme's error is returned.
    if (!theme)
        return {{}, error};
    PdfDocument document(*theme);
    document.setTitle(content.documentTitle);
    document.add(proposalHeaderBlock(content));
    document.add(itemsTable(content));
    document.add(space(20));
    document.add(totalsTable(content));
    document.add(space(20));
    addStatement(document, content.offerTitle, content.offer, content.signature);
    document.add(space(20));
    addStatement(document, content.acceptanceTitle, content.acceptance, content.signature);
    // The notes section, with its spacing and title, is added only when there are notes.
    if (!content.notes.isEmpty()) {
        document.add(space(20));
        document.add(textBlock(content.notesTitle, pdfStyle(10, true)));
        document.add(space(5));
        document.add(textBlock(content.notes, pdfStyle(8)));
    }
    return {document.write(), {}};
}

void generateProposalPdf(const ProposalModel &proposal, QObject *context, PdfDone done)
{
    QString error;
    std::optional<ProposalContent> made = ProposalContent::make(proposal, &error);
    // A proposal without a date reports the failure through `done` and starts no worker.
    if (!made) {
        failPdfWork(context, error, std::move(done));
        return;
    }
    // The content is held through a shared pointer so the worker's callback can hold it after this
    // function returns.
    auto content = std::make_shared<ProposalContent>(std::move(*made));
    // Only the worker touches the content from here on.
    runPdfWorkWithLogo(
        companyData().value(), context,
        [content](const QImage &logo) {
            // The logo must be set before writing, since the header block reads it.
            content->logo = logo;
            return writeProposalPdf(*content);
        },
        std::move(done));
}

PdfPreviewPage proposalPreview(const ProposalModel &proposal)
{
    PdfPreviewPage page;
    page.title = Formating().capitalize(proposal.name.value_or(QString()));
    // The lambda captures the proposal by value, so the preview can regenerate the document
    // without the caller's record.
    page.generator = [proposal](QObject *context, PdfDone done) {
        generateProposalPdf(proposal, context, std::move(done));
    };
    return page;
}
