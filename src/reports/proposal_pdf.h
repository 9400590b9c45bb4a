#pragma once

#include "records/proposal_model.h"
#include "reports/pdf_generator.h"
#include "reports/pdf_preview_page.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <optional>

// Everything the proposal PDF prints, made on the user-interface thread (texts in the current
// language, amounts in the proposal's currency), so that the document can be laid out and written on
// a worker thread from this copy alone.
struct ProposalContent
{
    QImage logo;
    QString date;
    QString documentTitle;
    QString projectLabel;
    QString projectDetails; // markdown
    QString contractorLabel;
    QString contractorDetails; // markdown
    QStringList itemHeader;
    QList<QStringList> items;
    QList<QPair<QString, QString>> totals; // subtotal, tax, grand total
    QString offerTitle;
    QString offer;
    QString acceptanceTitle;
    QString acceptance;
    QString signature;
    QString notesTitle;
    QString notes; // empty: no notes block

    // The content of a proposal; the logo is left empty. None when the proposal has no date
    // (`error` then tells why).
    static std::optional<ProposalContent> make(const ProposalModel &proposal, QString *error);
};

// One proposal as a PDF: the header with the logo, the date, the title and the two parties on the
// first page, the work items under a header row repeated on every page, the stored totals, the offer
// and acceptance with their signature boxes and the notes. No footer. The texts are made here, the
// company logo is loaded, and the document is written on a worker thread; `done` gets the bytes, or
// the failure (no date, the fonts missing).
void generateProposalPdf(const ProposalModel &proposal, QObject *context, PdfDone done);

// Lays out and writes the document of `content` on the calling thread; any thread may call it.
PdfOutcome writeProposalPdf(const ProposalContent &content);

// The preview of a proposal, titled by its capitalised name:
//   proposalPreview(proposal).show();
PdfPreviewPage proposalPreview(const ProposalModel &proposal);
