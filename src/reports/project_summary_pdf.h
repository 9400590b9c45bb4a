#pragma once

#include "records/project_model.h"
#include "reports/pdf_generator.h"
#include "reports/pdf_preview_page.h"
#include "reports/project_summary_figures.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// A label and its value on one line of a card.
struct PdfKeyValue
{
    QString label;
    QString value;
};

// Everything the project summary PDF prints, made on the user-interface thread (figures, texts in the
// current language, amounts in the project's currency first and each other currency on its own line),
// so that the document can be laid out and
// written on a worker thread from this copy alone.
struct ProjectSummaryContent
{
    struct ExpenseRow
    {
        QColor colour;
        QString name;
        QString amount;
        QString share;
    };
    struct HoursBox
    {
        QString label;
        QString hours; // "7.5 Saat"
        QString pay;
    };

    QImage logo;
    QJsonObject company; // the profile the header and the footer read
    QString printedAt;
    QString heading;
    QString projectName;

    QString balanceTitle;
    QList<PdfKeyValue> balance;

    QString expenseTitle;
    PdfKeyValue expenseTotal;
    QString noExpenses;
    QStringList expenseHeader;
    QList<ExpenseRow> expenseRows;

    QString timesheetTitle;
    PdfKeyValue totalPay;
    HoursBox normal;
    HoursBox overtime;
    QString personnelTitle;
    QStringList personnelHeader;
    QList<QStringList> personnelRows;
    QString noPersonnel;

    QString durationTitle;
    QString days;
    QString daysUnit;
    PdfKeyValue firstDate;
    PdfKeyValue lastDate;

    bool hasContractors = false;
    QString contractorsTitle;
    QString contractorBalance;
    PdfKeyValue contractorTotal;
    PdfKeyValue contractorPaid;
    QString contractorCount;

    // The content of a summary; the logo is left empty. Throws TimeFormatError for a timesheet entry
    // whose time cannot be read.
    static ProjectSummaryContent make(const SummaryLinks &links, const SummaryEntries &expenses,
                                      const ProjectModel &project, const SummaryEntries &timesheets,
                                      Money workItemsTotal, const CurrencySums &payments);
};

// The account summary of one project as a PDF: the header with the logo and the project's name on the
// first page, the balance, expense, timesheet, duration and (with links) contractor cards, the page
// template's footer on every page. The texts and figures are made here, the company logo is loaded,
// and the document is written on a worker thread; `done` gets the bytes or the failure.
void generateProjectSummaryPdf(const SummaryLinks &links, const SummaryEntries &expenses,
                               const ProjectModel &project, const SummaryEntries &timesheets,
                               Money workItemsTotal, const CurrencySums &payments, QObject *context,
                               PdfDone done);

// Lays out and writes the document of `content` on the calling thread; any thread may call it.
PdfOutcome writeProjectSummaryPdf(const ProjectSummaryContent &content);

// The preview of a project's summary over these lists, titled by the project's name (or "proje") and
// "_ozet":
//   projectSummaryPreview(links, expenses, project, timesheets, work, paid).show();
PdfPreviewPage projectSummaryPreview(const SummaryLinks &links, const SummaryEntries &expenses,
                                     const ProjectModel &project, const SummaryEntries &timesheets,
                                     Money workItemsTotal, const CurrencySums &payments);
