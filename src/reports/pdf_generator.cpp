/*
 * Runs PDF producers on the global thread pool and brings their outcome back by queuing a call on
 * the application object. There, `done` runs only if the context object still exists; the failure
 * and logo variants both go through `runPdfWork`.
 */
#include "reports/pdf_generator.h"

#include "reports/company_logo.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

void runPdfWork(QObject *context, std::function<PdfOutcome()> work, PdfDone done)
{
    // The guard is made and read on the user-interface thread only; the worker merely carries it.
    auto delivery = std::make_shared<std::pair<QPointer<QObject>, PdfDone>>(context, std::move(done));
    QThreadPool::globalInstance()->start([work = std::move(work), delivery]() mutable {
        PdfOutcome outcome = work();
        // Queued onto the application object, which lives on the user-interface thread, so `done`
        // runs there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [delivery = std::move(delivery), outcome = std::move(outcome)] {
                if (delivery->first)
                    delivery->second(outcome);
            },
            Qt::QueuedConnection);
    });
}

void failPdfWork(QObject *context, const QString &error, PdfDone done)
{
    runPdfWork(
        context,
        [error] {
            return PdfOutcome{{}, error};
        },
        std::move(done));
}

void runPdfWorkWithLogo(const QJsonObject &company, QObject *context,
                        std::function<PdfOutcome(const QImage &logo)> write, PdfDone done)
{
    // The worker starts only after the logo loader calls back.
    CompanyLogo::load(
        company, context,
        [context, write = std::move(write), done = std::move(done)](const QImage &logo) mutable {
            runPdfWork(
                context, [write = std::move(write), logo] { return write(logo); }, std::move(done));
        });
}
