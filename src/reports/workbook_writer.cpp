#include "reports/workbook_writer.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace {

// What the writer accepts in a sheet name and in a cell.
constexpr qsizetype kMaxSheetNameChars = 31;
constexpr qsizetype kMaxCellChars = 32767;

std::optional<QString> &folderOverride()
{
    static std::optional<QString> folder;
    return folder;
}

// The first `count` characters of `text`, never splitting a surrogate pair.
QString leftChars(const QString &text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < count && units < text.size(); ++chars)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

// One format per combination of bold and centred, made when first used; the workbook owns them.
class Formats
{
public:
    explicit Formats(lxw_workbook *workbook) : m_workbook(workbook) {}

    lxw_format *of(const WorkbookCell &cell)
    {
        if (!cell.bold && !cell.centred)
            return nullptr;
        const int key = (cell.bold ? 1 : 0) | (cell.centred ? 2 : 0);
        if (lxw_format *format = m_formats.value(key))
            return format;
        lxw_format *format = workbook_add_format(m_workbook);
        if (cell.bold)
            format_set_bold(format);
        if (cell.centred)
            format_set_align(format, LXW_ALIGN_CENTER);
        m_formats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *m_workbook;
    QHash<int, lxw_format *> m_formats;
};

bool writeRows(lxw_workbook *workbook, lxw_worksheet *worksheet, const QList<WorkbookRow> &rows)
{
    Formats formats(workbook);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const WorkbookRow &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            const WorkbookCell &cell = row.at(c);
            if (cell.text.isEmpty())
                continue;
            const QByteArray text = leftChars(cell.text, kMaxCellChars).toUtf8();
            if (worksheet_write_string(worksheet, lxw_row_t(r), lxw_col_t(c), text.constData(),
                                       formats.of(cell)) != LXW_NO_ERROR)
                return false;
        }
    }
    return true;
}

} // namespace

void WorkbookSheet::appendTexts(const QStringList &texts)
{
    WorkbookRow row;
    row.reserve(texts.size());
    for (const QString &text : texts)
        row.append(WorkbookCell{text});
    rows.append(std::move(row));
}

QString WorkbookWriter::sheetName(const QString &title)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString name = title;
    for (QChar &c : name) {
        if (forbidden.contains(c))
            c = u'_';
    }
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    name = leftChars(name, kMaxSheetNameChars);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name;
}

QByteArray WorkbookWriter::write(const WorkbookSheet &sheet, const QString &folder)
{
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("corvana-XXXXXX.xlsx")));
    if (!file.open())
        return {};
    file.close();

    const QByteArray path = QFile::encodeName(file.fileName());
    QByteArray tmpdir = QFile::encodeName(folder);
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook)
        return {};
    const QByteArray name = sheetName(sheet.title).toUtf8();
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());
    const bool written = worksheet && writeRows(workbook, worksheet, sheet.rows);
    // Closing writes the file and frees the workbook, whatever happened before.
    if (workbook_close(workbook) != LXW_NO_ERROR || !written)
        return {};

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
