#include "workbook_reader.h"

#include "report_fixtures.h"

#include <QDate>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace {

QString part(const QString &path, const QString &name)
{
    return ReportFixtures::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
}

QStringList sheetNames(const QString &workbookXml)
{
    QStringList names;
    QXmlStreamReader xml(workbookXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            names.append(xml.attributes().value(QStringLiteral("name")).toString());
    }
    return names;
}

// The text of every <si>, runs joined.
QStringList sharedStrings(const QString &stringsXml)
{
    QStringList strings;
    QXmlStreamReader xml(stringsXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(QString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !strings.isEmpty())
            strings.last() += xml.readElementText();
    }
    return strings;
}

struct CellFormat
{
    bool bold = false;
    bool centred = false;
    QString numberFormat;
};

// For each cell format (the index a cell's "s" names): whether it is bold, whether centred, and its
// number format's code (the built-in "General" as the empty code).
QList<CellFormat> cellFormats(const QString &stylesXml)
{
    QList<bool> boldFonts;
    QHash<int, QString> numberFormats;
    QList<CellFormat> formats;
    QString section;
    QXmlStreamReader xml(stylesXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") ||
            name == QLatin1String("cellStyleXfs") || name == QLatin1String("numFmts"))
            section = name.toString();
        else if (section == QLatin1String("numFmts") && name == QLatin1String("numFmt"))
            numberFormats.insert(xml.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                 xml.attributes().value(QStringLiteral("formatCode")).toString());
        else if (section == QLatin1String("fonts") && name == QLatin1String("font"))
            boldFonts.append(false);
        else if (section == QLatin1String("fonts") && name == QLatin1String("b") && !boldFonts.isEmpty())
            boldFonts.last() = true;
        else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf"))
            formats.append({boldFonts.value(xml.attributes().value(QStringLiteral("fontId")).toInt()), false,
                            numberFormats.value(xml.attributes().value(QStringLiteral("numFmtId")).toInt())});
        else if (section == QLatin1String("cellXfs") && name == QLatin1String("alignment") &&
                 !formats.isEmpty())
            formats.last().centred =
                xml.attributes().value(QStringLiteral("horizontal")) == QLatin1String("center");
    }
    return formats;
}

// The sections of a format code, split at ";" outside quotes.
QStringList formatSections(const QString &format)
{
    QStringList sections{QString()};
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted)
            sections.append(QString());
        else
            sections.last() += c;
    }
    return sections;
}

bool isDateFormat(const QString &section)
{
    bool quoted = false;
    for (const QChar c : section) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'd' || c == u'm' || c == u'y'))
            return true;
    }
    return false;
}

QString shownDate(double serial, const QString &section)
{
    const QDate day = QDate(1899, 12, 30).addDays(qint64(serial));
    QString text;
    bool quoted = false;
    for (qsizetype i = 0; i < section.size();) {
        const QChar c = section.at(i);
        if (c == u'"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (!quoted && i + run < section.size() && section.at(i + run) == c)
            ++run;
        if (!quoted && c == u'd')
            text += QString::number(day.day()).rightJustified(int(run), u'0');
        else if (!quoted && c == u'm')
            text += QString::number(day.month()).rightJustified(int(run), u'0');
        else if (!quoted && c == u'y')
            text += QString::number(day.year());
        else
            text += QString(run, c);
        i += run;
    }
    return text;
}

QString shownDecimal(double magnitude, const QString &section)
{
    QString text;
    bool quoted = false;
    bool digitsDone = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && !digitsDone && section.mid(i, 7) == QLatin1String("General")) {
            text += QString::number(magnitude, 'g', 15);
            digitsDone = true;
            i += 6;
        } else if (quoted || (c != u'#' && c != u'0' && c != u',' && c != u'.')) {
            text += c;
        } else if (!digitsDone) {
            // The digit pattern: its decimals and whether it groups thousands.
            qsizetype end = i;
            while (end < section.size() && QStringLiteral("#0,.").contains(section.at(end)))
                ++end;
            const QString pattern = section.mid(i, end - i);
            const qsizetype point = pattern.indexOf(u'.');
            const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
            QString digits = QString::number(magnitude, 'f', decimals);
            if (pattern.contains(u',')) {
                const qsizetype dot = digits.indexOf(u'.');
                for (qsizetype g = (dot < 0 ? digits.size() : dot) - 3; g > 0; g -= 3)
                    digits.insert(g, u',');
            }
            text += digits;
            digitsDone = true;
            i = end - 1;
        }
    }
    return text;
}

// "C12" as its zero-based column and row.
std::pair<int, int> cellPosition(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
    return {column - 1, reference.mid(i).toInt() - 1};
}

} // namespace

QString shownNumber(double value, const QString &format)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = formatSections(format);
    if (isDateFormat(sections.first()))
        return shownDate(value, sections.first());
    if (value < 0 && sections.size() > 1)
        return shownDecimal(-value, sections.at(1));
    return (value < 0 ? QStringLiteral("-") : QString()) + shownDecimal(std::abs(value), sections.first());
}

QStringList WorkbookContent::rowTexts(qsizetype row, qsizetype columns) const
{
    QStringList texts;
    for (const Cell &cell : cells.value(row))
        texts.append(cell.text);
    while (texts.size() < columns)
        texts.append(QString());
    return texts;
}

WorkbookContent readWorkbook(const QString &path)
{
    WorkbookContent content;
    content.sheetNames = sheetNames(part(path, QStringLiteral("xl/workbook.xml")));
    const QStringList strings = sharedStrings(part(path, QStringLiteral("xl/sharedStrings.xml")));
    const auto formats = cellFormats(part(path, QStringLiteral("xl/styles.xml")));

    QXmlStreamReader xml(part(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    std::pair<int, int> at{-1, -1};
    WorkbookContent::Cell cell;
    bool shared = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            at = cellPosition(xml.attributes().value(QStringLiteral("r")));
            const QStringView type = xml.attributes().value(QStringLiteral("t"));
            shared = type == QLatin1String("s");
            const CellFormat format = formats.value(xml.attributes().value(QStringLiteral("s")).toInt());
            // A cell without a type, or of type "n", holds a number.
            cell = {
                QString(), format.bold,        format.centred, type.isEmpty() || type == QLatin1String("n"),
                0,         format.numberFormat};
        } else if (xml.isStartElement() &&
                   (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
            const QString value = xml.readElementText();
            if (cell.numeric) {
                cell.value = value.toDouble();
                cell.text = shownNumber(cell.value, cell.format);
            } else {
                cell.text += shared ? strings.value(value.toInt()) : value;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            while (content.cells.size() <= at.second)
                content.cells.append(QList<WorkbookContent::Cell>());
            auto &row = content.cells[at.second];
            while (row.size() <= at.first)
                row.append(WorkbookContent::Cell());
            row[at.first] = cell;
        }
    }
    return content;
}
