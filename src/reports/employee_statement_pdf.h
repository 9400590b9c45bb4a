#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "reports/employee_statement.h"
#include "reports/pdf_generator.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPair>

#include <optional>

// Everything the statement PDF prints, made on the user-interface thread, so that the document can
// be laid out and written on a worker thread from this copy alone.
struct EmployeeStatementContent
{
    QImage logo;
    QJsonObject company; // the profile the footer reads
    QString name;        // capitalised
    // "TRY: " and "₺1,500.00", one pair per currency with a balance, in the order TRY, AZN, PLN, USD, EUR.
    QList<QPair<QString, QString>> balances;
    QString printedAt; // the date and time of printing
    QString title;     // "Hesap Dökümü"
    QString period;    // as the dialog wrote it: the dates capitalised, the currency code as stored
    QString hoursTitle;
    QList<QStringList> hoursTable;
    QStringList header;
    QList<StatementRow> rows;

    // The content of a statement; the logo is left empty. Throws TimeFormatError for a record whose
    // time cannot be read.
    static EmployeeStatementContent make(const EmployeeModel &employee, const QString &period,
                                         const QList<LedgerModel> &records);
};

// The statement of one employee for one period as a PDF: the header block with the logo, the name,
// the balances, the period band and the hours table on the first page, the records table over as many
// pages as it needs, the page template's footer on every page. The preview window runs it: the texts
// are made here, the company logo is loaded, and the document is written on a worker thread; `done`
// gets the bytes, or the failure (a time that cannot be read, the fonts missing).
void generateEmployeeAccountPdf(const EmployeeModel &employee, const QString &period,
                                const QList<LedgerModel> &records, QObject *context, PdfDone done);

// Lays out and writes the document of `content` on the calling thread; any thread may call it.
PdfOutcome writeEmployeeStatementPdf(const EmployeeStatementContent &content);
