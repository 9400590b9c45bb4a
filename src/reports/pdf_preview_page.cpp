/*
 * Names a preview's files and shows the preview. On the mobile device type the preview is pushed
 * onto the window's route stack when one exists; otherwise it goes into a dialog over the window.
 */
#include "reports/pdf_preview_page.h"

#include "reports/pdf_preview_dialog.h"
#include "reports/pdf_preview_view.h"
#include "shell/controls/window_host.h"
#include "shell/navigator/route_stack.h"
#include "utils/global_state.h"

#include <QStringList>

QString PdfPreviewPage::downloadName(const QString &title, bool image)
{
    static const QStringList pdfEndings{QStringLiteral(".pdf")};
    static const QStringList imageEndings{QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                          QStringLiteral(".png"), QStringLiteral(".gif"),
                                          QStringLiteral(".bmp"), QStringLiteral(".webp")};
    // "Report.PDF" stays as it is, while "Report" with `image` true becomes "Report.png".
    for (const QString &ending : image ? imageEndings : pdfEndings) {
        if (title.endsWith(ending, Qt::CaseInsensitive))
            return title;
    }
    return title + (image ? QStringLiteral(".png") : QStringLiteral(".pdf"));
}

QWidget *PdfPreviewPage::show() const
{
    QWidget *host = WindowHost::get();
    if (!host)
        return nullptr;
    auto *view = new PdfPreviewView(*this);
    if (deviceType().value() == DeviceType::mobile) {
        if (auto *stack = host->window()->findChild<RouteStack *>()) {
            stack->push(view);
            return view;
        }
    }
    // The dialog takes over the view and deletes itself on close.
    new PdfPreviewDialog(view, host);
    return view;
}
