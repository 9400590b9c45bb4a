#include "workbook_reader.h"

#include "report_fixtures.h"

#include <QXmlStreamReader>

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

// For each cell format (the index a cell's "s" names): whether it is bold and whether centred.
QList<std::pair<bool, bool>> cellFormats(const QString &stylesXml)
{
    QList<bool> boldFonts;
    QList<std::pair<bool, bool>> formats;
    QString section;
    QXmlStreamReader xml(stylesXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") ||
            name == QLatin1String("cellStyleXfs"))
            section = name.toString();
        else if (section == QLatin1String("fonts") && name == QLatin1String("font"))
            boldFonts.append(false);
        else if (section == QLatin1String("fonts") && name == QLatin1String("b") && !boldFonts.isEmpty())
            boldFonts.last() = true;
        else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf"))
            formats.append(
                {boldFonts.value(xml.attributes().value(QStringLiteral("fontId")).toInt()), false});
        else if (section == QLatin1String("cellXfs") && name == QLatin1String("alignment") &&
                 !formats.isEmpty())
            formats.last().second =
                xml.attributes().value(QStringLiteral("horizontal")) == QLatin1String("center");
    }
    return formats;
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
            shared = xml.attributes().value(QStringLiteral("t")) == QLatin1String("s");
            const auto format = formats.value(xml.attributes().value(QStringLiteral("s")).toInt());
            cell = {QString(), format.first, format.second};
        } else if (xml.isStartElement() &&
                   (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
            const QString value = xml.readElementText();
            cell.text += shared ? strings.value(value.toInt()) : value;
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
