#pragma once

#include "reports/pdf_generator.h"

#include <QString>

class QWidget;

// The preview of a document: a PDF the program makes (`generator`), a PDF stored in the file store
// (`pdfUrl`) or a stored picture (`imageUrl`), with a download and a share action. The picture comes
// first, then the stored PDF, then the generator; at least one should be given.
//
//   PdfPreviewPage{.generator = statementPdf, .title = name + " - Hesap Dökümü"}.show();
struct PdfPreviewPage
{
    // Empty unless given, so that a page names only the members it uses.
    PdfGenerator generator{};
    QString title{};
    QString pdfUrl{};
    QString imageUrl{};

    // Shows the preview: a full page on the phone layout, else a dialog over the program window. The
    // preview's view (owned by the window it shows in); null when there is no window.
    QWidget *show() const;

    // The name the download and the share use: the title, with ".pdf" added (".png" for a picture)
    // unless it already ends in an extension of that kind, in any case.
    static QString downloadName(const QString &title, bool image);
};
