/*
 * Turns a WorkbookSheet into the bytes of a one-sheet ".xlsx" file with libxlsxwriter. `write`
 * reserves a temporary file, lets the library write the workbook into it, then reads the file
 * back. Cells pass through `writeRows`, which writes each non-empty cell as a number, a date or a
 * text, sharing one library format per combination of styling through `Formats`. The WorkbookCell
 * factories build money and day cells whose format codes match how the program shows them. The
 * temporary folder is a process-wide setting kept in `folderOverride`.
 */
#include "reports/workbook_writer.h"

#include "records/currency_info.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace {

// What the writer accepts in a sheet name and in a cell.
constexpr qsizetype kMaxSheetNameChars = 31;
constexpr qsizetype kMaxCellChars = 32767;

// A function-local static, so the override exists from first use and starts empty; nothing locks
// it.
std::optional<QString> &folderOverride()
{
    static std::optional<QString> folder;
    return folder;
}

// The first `count` characters of `text`, never splitting a surrogate pair.
QString leftChars(const QString &text, qsizetype count)
{
    // `units` counts UTF-16 code units and `chars` characters; a high surrogate followed by
    // another unit counts as one character of two units. For "a😀b" with count 2, units ends at 3
    // and the result is "a😀".
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < count && units < text.size(); ++chars)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

// One format per combination of bold, centred and number format, made when first used; the
// workbook owns them.
class Formats
{
public:
    explicit Formats(lxw_workbook *workbook) : m_workbook(workbook) {}

    lxw_format *of(const WorkbookCell &cell)
    {
        // A cell without styling gets no format, leaving the library's default.
        if (!cell.bold && !cell.centred && cell.numberFormat.isEmpty())
            return nullptr;
        // The flags are packed as bits before the format code: bold, centred and "#,##0.00" give
        // the key "3\t#,##0.00".
        const QString key =
            QString::number((cell.bold ? 1 : 0) | (cell.centred ? 2 : 0)) + u'\t' + cell.numberFormat;
        if (lxw_format *format = m_formats.value(key))
            return format;
        // The workbook owns this format; the hash only borrows the pointer, which stays valid
        // until `workbook_close`.
        lxw_format *format = workbook_add_format(m_workbook);
        if (cell.bold)
            format_set_bold(format);
        if (cell.centred)
            format_set_align(format, LXW_ALIGN_CENTER);
        if (!cell.numberFormat.isEmpty())
            format_set_num_format(format, cell.numberFormat.toUtf8().constData());
        m_formats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *m_workbook;
    QHash<QString, lxw_format *> m_formats;
};

lxw_error writeCell(lxw_worksheet *worksheet, lxw_row_t row, lxw_col_t col, const WorkbookCell &cell,
                    lxw_format *format)
{
    // A number wins over a date, and a date over the text, when a cell holds more than one.
    if (cell.number)
        return worksheet_write_number(worksheet, row, col, *cell.number, format);
    if (cell.date) {
        // The time part is zero, so the cell holds only the day.
        lxw_datetime day{cell.date->year(), cell.date->month(), cell.date->day(), 0, 0, 0.0};
        return worksheet_write_datetime(worksheet, row, col, &day, format);
    }
    // Cut by characters before encoding, so a surrogate pair is never split at the limit.
    const QByteArray text = leftChars(cell.text, kMaxCellChars).toUtf8();
    return worksheet_write_string(worksheet, row, col, text.constData(), format);
}

bool writeRows(lxw_workbook *workbook, lxw_worksheet *worksheet, const QList<WorkbookRow> &rows)
{
    Formats formats(workbook);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const WorkbookRow &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            const WorkbookCell &cell = row.at(c);
            // A cell with nothing in it is skipped even when bold or centred, so it gets no format
            // either.
            if (!cell.number && !cell.date && cell.text.isEmpty())
                continue;
            // The first cell the library refuses stops the sheet, and `write` then returns no
            // bytes.
            if (writeCell(worksheet, lxw_row_t(r), lxw_col_t(c), cell, formats.of(cell)) != LXW_NO_ERROR)
                return false;
        }
    }
    return true;
}

// A text shown as it stands in a number format (the currency symbols hold no quote).
QString quotedFormat(const QString &text)
{
    // The quotes make the spreadsheet print the symbol literally instead of reading its characters
    // as format codes.
    return u'"' + text + u'"';
}

} // namespace

WorkbookCell WorkbookCell::money(Money amount, const QString &currency)
{
    WorkbookCell cell;
    if (!amount.isValid())
        return cell;
    // What the program shows is rounded to cents; the cell holds the same figure.
    cell.number = amount.roundedToCents().toDouble();
    // An unknown currency leaves the format empty, so the cell shows the plain number.
    if (const CurrencyInfo *info = findCurrency(currency)) {
        const QString symbol = quotedFormat(info->symbol);
        // A positive section, then a negative one with the minus before the symbol: -20 shows as
        // "-₺20.00".
        cell.numberFormat = symbol + QStringLiteral("#,##0.00;-") + symbol + QStringLiteral("#,##0.00");
    }
    return cell;
}

WorkbookCell WorkbookCell::plainMoney(Money amount, const QString &currency)
{
    WorkbookCell cell;
    if (!amount.isValid())
        return cell;
    cell.number = amount.roundedToCents().toDouble();
    const CurrencyInfo *info = findCurrency(currency);
    // An unknown currency shows its own code in place of a symbol; the blank follows inside the
    // quotes.
    const QString symbol = quotedFormat((info ? info->symbol : currency) + u' ');
    // Here the minus follows the symbol and its blank: -1250 shows as "₺ -1250.00", without
    // grouping.
    cell.numberFormat = symbol + QStringLiteral("0.00;") + symbol + QStringLiteral("-0.00");
    return cell;
}

WorkbookCell WorkbookCell::day(const QDate &date, const QString &pattern)
{
    WorkbookCell cell;
    if (!date.isValid())
        return cell;
    cell.date = date;
    // Qt's month letter is the spreadsheet's "m"; day and year letters are the same.
    cell.numberFormat = QString(pattern).replace(u'M', u'm');
    return cell;
}

WorkbookRow textCells(const QStringList &texts)
{
    WorkbookRow row;
    row.reserve(texts.size());
    for (const QString &text : texts)
        row.append(WorkbookCell{text});
    return row;
}

void WorkbookSheet::appendTexts(const QStringList &texts)
{
    rows.append(textCells(texts));
}

QString WorkbookWriter::sheetName(const QString &title)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString name = title;
    for (QChar &c : name) {
        if (forbidden.contains(c))
            c = u'_';
    }
    // Leading apostrophes go before the cut and trailing ones after it, because the cut can leave
    // a new apostrophe at the end.
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    name = leftChars(name, kMaxSheetNameChars);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name;
}

QByteArray WorkbookWriter::write(const WorkbookSheet &sheet, const QString &folder)
{
    // The "XXXXXX" becomes a unique part of the name; opening creates the file, and `file` removes
    // it when `write` returns.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("corvana-XXXXXX.xlsx")));
    if (!file.open())
        return {};
    // Closed so the library can open the same path by name and write the workbook there.
    file.close();

    const QByteArray path = QFile::encodeName(file.fileName());
    QByteArray tmpdir = QFile::encodeName(folder);
    lxw_workbook_options options{};
    // The library's own scratch files go to the same folder; `tmpdir` stays alive until the
    // function returns.
    options.tmpdir = tmpdir.data();
    lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook)
        return {};
    const QByteArray name = sheetName(sheet.title).toUtf8();
    // A null name lets the library name the sheet itself.
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());
    // A worksheet the library could not add counts as a failed write, but the workbook is still
    // closed below.
    const bool written = worksheet && writeRows(workbook, worksheet, sheet.rows);
    // Closing writes the file and frees the workbook, whatever happened before.
    if (workbook_close(workbook) != LXW_NO_ERROR || !written)
        return {};

    // Read back by name, since the temporary handle was closed before the library wrote the file.
    QFile result(file.fileName());
    if (!result.open(QIODevice::ReadOnly))
        return {};
    return result.readAll();
}

void WorkbookWriter::setTemporaryFolder(std::optional<QString> folder)
{
    folderOverride() = std::move(folder);
}

QString WorkbookWriter::temporaryFolder()
{
    return folderOverride() ? *folderOverride() : QDir::tempPath();
}
