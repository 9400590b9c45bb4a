/*
 * Each reader writes the PDF to a temporary file, runs one poppler tool on it through runTool and
 * parses the tool's standard output; text also feeds oneLine and pageCount.
 */
#include "pdf_reading.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

namespace PdfReading {

namespace {

// Runs `tool` over the document written to a temporary file.
QString overFile(const QByteArray &pdf, const QString &program, QStringList arguments,
                 const QStringList &after = {})
{
    // The file is removed when it goes out of scope, after the tool has finished reading it.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/reading-XXXXXX.pdf"));
    // Without the flush the tool could read a file still missing its last bytes.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) {
        QTest::qFail("the document could not be written for reading", __FILE__, __LINE__);
        return {};
    }
    // The file name goes after the options and before the trailing arguments, such as pdftotext's
    // "-" for standard output.
    return runTool(program, arguments << file.fileName() << after);
}

} // namespace

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that runs past 30 seconds, crashes or exits non-zero fails the test, and the caller
    // gets an empty text.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        QTest::qFail(qPrintable(program + QStringLiteral(" failed: ") + process.readAllStandardError()),
                     __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString text(const QByteArray &pdf, int first, int last)
{
    QStringList arguments{QStringLiteral("-layout")};
    // The page range is passed only when first is above 0, so the default reads every page.
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
                  << QString::number(last);
    return overFile(pdf, QStringLiteral("pdftotext"), arguments, {QStringLiteral("-")});
}

QString oneLine(const QByteArray &pdf, int first, int last)
{
    // Compatibility forms (the "ﬁ" ligature) read as their letters.
    return text(pdf, first, last)
        .normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

int pageCount(const QByteArray &pdf)
{
    // pdftotext ends each page with a form feed, so their count is the page count.
    return int(text(pdf).count(u'\f'));
}

QList<QPair<QString, QString>> fonts(const QByteArray &pdf)
{
    // name type encoding emb sub uni object ID; the first two lines are the table's head.
    QList<QPair<QString, QString>> result;
    const QStringList lines = overFile(pdf, QStringLiteral("pdffonts"), {}).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        // The type column may hold spaces, so emb is taken as the fifth column from the end,
        // before sub, uni and the two-part object ID.
        if (columns.size() >= 7)
            result.append({columns.first(), columns[columns.size() - 5]});
    }
    return result;
}

void savePages(const QByteArray &pdf, const QString &name)
{
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    overFile(pdf, QStringLiteral("pdftoppm"),
             {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80")},
             {QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name});
}

} // namespace PdfReading
