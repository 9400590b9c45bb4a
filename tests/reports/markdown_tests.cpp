/*
 * Checks how the template turns footer markdown into rows of styled spans and into a column of
 * aligned paragraphs. markdownRows_data lists each input with the rows it should give, written in
 * describe's notation. markdownRows compares against those rows and requires every span to be
 * black. markdownAlignsRows checks that markdownToRichText gives one paragraph per line, each with
 * the alignment asked for.
 */
#include "test_reports.h"

#include "reports/pdf_blocks.h"
#include "reports/pdf_template.h"

#include <QTest>

namespace {

// A row as "[text]size" per span, with "b" after a bold one; an empty row as "()size".
QString describe(const PdfTextRow &row)
{
    // An empty row shows only the size of its own style, as in "()8" for an empty text.
    if (row.spans.isEmpty())
        return QStringLiteral("()%1").arg(row.style.size);
    QString text;
    for (const PdfSpan &span : row.spans) {
        text += QStringLiteral("[%1]%2").arg(span.text).arg(span.style.size);
        if (span.style.bold)
            text += u'b';
    }
    return text;
}

} // namespace

void TestReports::markdownRows_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QStringList>("rows");

    // In this table, a "###" heading is one bold 12-point span, with the hashes removed and inner
    // "**" kept. A line with paired or unpaired "**" splits into 9-point spans, and the text after
    // the marker is bold. Any other line is one 8-point span, trimmed and printed as it stands.
    QTest::newRow("heading") << "### Totals ###" << QStringList{"[Totals]12b"};
    QTest::newRow("four hashes") << "#### x" << QStringList{"[# x]12b"};
    QTest::newRow("heading keeps **") << "### a **b**" << QStringList{"[a **b**]12b"};
    QTest::newRow("emphasis") << "a **b** c" << QStringList{"[a ]9[b]9b[ c]9"};
    QTest::newRow("emphasis alone") << "**b**" << QStringList{"[b]9b"};
    QTest::newRow("unpaired **") << "a ** b" << QStringList{"[a ]9[ b]9b"};
    QTest::newRow("bold then plain") << "**x**x" << QStringList{"[x]9b[x]9"};
    QTest::newRow("plain trimmed") << "  plain  " << QStringList{"[plain]8"};
    QTest::newRow("single asterisk") << "*item" << QStringList{"[*item]8"};
    QTest::newRow("markup printed as it stands") << "<b>x</b>" << QStringList{"[<b>x</b>]8"};
    QTest::newRow("empty text") << "" << QStringList{"()8"};
    QTest::newRow("one row per line")
        << "# one\n\n## two\n_x_ [l](u)" << QStringList{"[# one]8", "()8", "[## two]8", "[_x_ [l](u)]8"};
}

void TestReports::markdownRows()
{
    QFETCH(QString, markdown);
    QFETCH(QStringList, rows);
    QStringList seen;
    for (const PdfTextRow &row : PdfTemplate::markdownRows(markdown)) {
        seen.append(describe(row));
        for (const PdfSpan &span : row.spans)
            QCOMPARE(span.style.colour, QColor(Qt::black));
    }
    QCOMPARE(seen, rows);
}

void TestReports::markdownAlignsRows()
{
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter}) {
        const PdfBlockPtr block =
            PdfTemplate().markdownToRichText(QStringLiteral("### A\nb **c**\n"), alignment);
        const auto *column = dynamic_cast<const PdfColumn *>(block.get());
        QVERIFY(column);
        // The text's trailing newline leaves an empty third line, so three paragraphs come back.
        QCOMPARE(column->children().size(), size_t(3));
        for (const PdfBlockPtr &child : column->children()) {
            const auto *paragraph = dynamic_cast<const PdfParagraph *>(child.get());
            QVERIFY(paragraph);
            QCOMPARE(paragraph->alignment(), alignment);
        }
    }
}
