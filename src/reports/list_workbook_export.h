#pragma once

#include "records/balance_sign.h"
#include "records/currency_rates.h"
#include "reports/workbook_writer.h"

#include <QFuture>
#include <QStringList>

#include <functional>
#include <optional>

// The steps the list workbooks share. The rows are written on a worker thread from copies of the
// records taken on the UI thread, so a long list never freezes the window; texts of the language
// table are looked up on the UI thread before.
struct ListWorkbook
{
    QString title;
    QStringList header;
    // How many rows `appendRows` appends; nothing happens for none.
    qsizetype rowCount = 0;
    // Runs on the worker thread: appends one row per record. It may read only what it holds.
    std::function<void(WorkbookSheet &sheet)> appendRows;
};

// Writes the workbook, sheet named after the title, and saves it into the Downloads folder as the
// title with every blank as "_" and ".xlsx". A writer that yields no bytes shows the error toast
// "Excel dosyası oluşturulamadı!"; a failed save is reported by the saving. An empty list writes
// and shows nothing. Finishes on the UI thread when all is done.
QFuture<void> exportListWorkbook(ListWorkbook workbook);

// Writes `sheet` on a worker thread, after `fill` (when given) has appended its rows there, and saves
// it into the Downloads folder as `fileName`. A writer that yields no bytes shows the error toast
// "Excel dosyası oluşturulamadı!"; a failed save is reported by the saving. Finishes on the UI thread
// when all is done.
QFuture<void> saveWorkbook(WorkbookSheet sheet, const QString &fileName,
                           std::function<void(WorkbookSheet &sheet)> fill = {});

// The file name of a list workbook: the title with every blank as "_", then ".xlsx".
QString listWorkbookFileName(const QString &title);

// The balance cell of the project and contractor workbooks: the balance in `code` ("TRY" when empty;
// 0 without a balance) with the sign of its kind, a number shown as money in that currency.
WorkbookCell defaultCurrencyBalance(BalanceKind kind, const std::optional<CurrencyRates> &balance,
                                    const QString &code);
