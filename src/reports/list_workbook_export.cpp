/*
 * Builds list workbooks without blocking the UI thread. exportListWorkbook puts the title and
 * header into a sheet and passes it on to saveWorkbook. saveWorkbook runs the row filler and the
 * writer on a pool thread, then continues in the application object's context to save the bytes or
 * show the error toast. An empty byte result and an exception from the worker both end in that
 * same toast.
 */
#include "reports/list_workbook_export.h"

#include "records/currency_info.h"
#include "reports/file_download_helper.h"
#include "shell/controls/custom_snack_bar.h"
#include "utils/app_locale.h"

#include <QCoreApplication>
#include <QtConcurrent>

namespace {

// Called only from the continuations, which run in the application object's context.
void reportNoWorkbook()
{
    const AppLocale locale;
    CustomSnackBar().error(
        locale.getLang(QStringLiteral("Excel dosyası oluşturulamadı!"), QStringLiteral("L146")),
        locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")));
}

} // namespace

QFuture<void> exportListWorkbook(ListWorkbook workbook)
{
    // Nothing is scheduled for an empty list; the ready future lets callers wait on it as on any
    // other.
    if (workbook.rowCount == 0)
        return QtFuture::makeReadyFuture();

    WorkbookSheet sheet{workbook.title, {}};
    // Reserves one row for the header plus one per record: 50 records reserve 51.
    sheet.rows.reserve(workbook.rowCount + 1);
    sheet.appendTexts(workbook.header);
    return saveWorkbook(std::move(sheet), listWorkbookFileName(workbook.title),
                        std::move(workbook.appendRows));
}

QFuture<void> saveWorkbook(WorkbookSheet sheet, const QString &fileName,
                           std::function<void(WorkbookSheet &sheet)> fill)
{
    // temporaryFolder() is evaluated here, on the calling thread, when the lambda is built; the
    // sheet and filler are moved in, so the worker owns them.
    return QtConcurrent::run([sheet = std::move(sheet), fill = std::move(fill),
                              folder = WorkbookWriter::temporaryFolder()]() mutable {
               if (fill)
                   fill(sheet);
               return WorkbookWriter::write(sheet, folder);
           })
        .then(QCoreApplication::instance(),
              [fileName](const QByteArray &bytes) {
                  if (bytes.isEmpty())
                      reportNoWorkbook();
                  else
                      FileDownloadHelper::saveFile(bytes, fileName);
              })
        .onFailed(QCoreApplication::instance(), [] { reportNoWorkbook(); });
}

QString listWorkbookFileName(const QString &title)
{
    QString name = title;
    // Only blanks change, so "Monthly list" becomes "Monthly_list.xlsx"; saveFile makes any other
    // character safe.
    name.replace(u' ', u'_');
    return name + QStringLiteral(".xlsx");
}

WorkbookCell defaultCurrencyBalance(BalanceKind kind, const std::optional<CurrencyRates> &balance,
                                    const QString &code)
{
    // An empty code falls back to the default code, both for the amount and for the currency the
    // cell is shown in.
    const QString currency = code.isEmpty() ? CurrencyInfo::defaultCode() : code;
    return WorkbookCell::money(BalanceSign::shown(kind, balance, currency), currency);
}
