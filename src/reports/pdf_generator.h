#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;
class QJsonObject;
class QObject;

// The bytes of a PDF document, or the failure's text.
struct PdfOutcome
{
    QByteArray pdf;
    QString error;
};

// A document's producer, as the preview window runs it: it calls `done` later, on the user-interface
// thread, unless `context` is gone by then. A producer copies what it reads (records, the company
// profile) on the user-interface thread and lays the document out and writes it on a worker thread
// (`runPdfWork`).
using PdfDone = std::function<void(const PdfOutcome &outcome)>;
using PdfGenerator = std::function<void(QObject *context, PdfDone done)>;

// Runs `work` on a worker thread and hands its outcome to `done` on the user-interface thread, unless
// `context` is gone by then (a late result is dropped). `work` must touch nothing of the
// user-interface thread: it gets copies.
void runPdfWork(QObject *context, std::function<PdfOutcome()> work, PdfDone done);

// Hands `error` to `done` later, as a document that could not be made, unless `context` is gone.
void failPdfWork(QObject *context, const QString &error, PdfDone done);

// Loads the company's logo (CompanyLogo), then runs `write` with it on a worker thread, as `runPdfWork`.
void runPdfWorkWithLogo(const QJsonObject &company, QObject *context,
                        std::function<PdfOutcome(const QImage &logo)> write, PdfDone done);
