#pragma once

#include "utils/tallet_functions.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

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

// A document made from a content: `make` builds it here, on the user-interface thread (a
// TimeFormatError it throws becomes the failure), the logo of its `company` is loaded into its `logo`,
// and `write` lays it out and writes it on a worker thread, which alone touches it from then on.
template<typename Make, typename Write>
void generatePdfFromContent(Make make, Write write, QObject *context, PdfDone done)
{
    using Content = decltype(make());
    auto content = std::make_shared<Content>();
    try {
        *content = make();
    } catch (const TimeFormatError &failure) {
        failPdfWork(context, failure.message(), std::move(done));
        return;
    }
    runPdfWorkWithLogo(
        content->company, context,
        [content, write](const QImage &logo) {
            content->logo = logo;
            return write(*content);
        },
        std::move(done));
}
