#include "test_reports.h"

#include "reports/workbook_writer.h"
#include "workbook_reader.h"

#include <QTest>

namespace {

// Writes `sheet` through the writer into `folder` and reads the file back.
WorkbookContent writeAndRead(const WorkbookSheet &sheet, const QString &folder)
{
    const QByteArray bytes = WorkbookWriter::write(sheet, folder);
    const QString path = folder + QStringLiteral("/written.xlsx");
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    return readWorkbook(path);
}

} // namespace

void TestReports::sheetNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheet");

    QTest::newRow("kept") << "Pasif Yükleniciler"
                          << "Pasif Yükleniciler";
    QTest::newRow("characters the writer refuses") << "Ocak/Şubat [2026]: *?\\"
                                                   << "Ocak_Şubat _2026__ ___";
    QTest::newRow("40 characters") << "Şantiye Yüklenicileri Listesi Ağustos 26"
                                   << "Şantiye Yüklenicileri Listesi A";
    QTest::newRow("apostrophes at the ends") << "'Ana Liste'"
                                             << "Ana Liste";
    QTest::newRow("apostrophe at the cut") << QString(30, u'a') + "'bc" << QString(30, u'a');
    QTest::newRow("emoji at the cut not split")
        << QString(30, u'a') + QString::fromUtf8("😀b") << QString(30, u'a') + QString::fromUtf8("😀");
    QTest::newRow("nothing left: the writer's own name") << "''"
                                                         << "";
}

void TestReports::sheetNames()
{
    QFETCH(QString, title);
    QFETCH(QString, sheet);
    QCOMPARE(WorkbookWriter::sheetName(title), sheet);

    WorkbookSheet workbook{title, {}};
    workbook.appendTexts({QStringLiteral("hücre")});
    const WorkbookContent content = writeAndRead(workbook, m_downloadsRoot.path());
    QCOMPARE(content.sheetNames, QStringList{sheet.isEmpty() ? QStringLiteral("Sheet1") : sheet});
    QCOMPARE(content.rowTexts(0), QStringList{"hücre"});
}

void TestReports::writerKeepsStylesAndSkipsEmptyTexts()
{
    WorkbookSheet sheet{QStringLiteral("Hesap Dökümü"), {}};
    sheet.rows.append({{QStringLiteral("Tarih"), true, true},
                       {QStringLiteral("Proje"), true, false},
                       {QStringLiteral("Açıklama"), false, true},
                       {QStringLiteral("Tutar")}});
    sheet.rows.append(WorkbookRow());
    sheet.appendTexts({QString(), QStringLiteral("<b>düz</b> & \"metin\""), QStringLiteral("satır\nsonu")});

    const WorkbookContent content = writeAndRead(sheet, m_downloadsRoot.path());
    QCOMPARE(content.sheetNames, QStringList{"Hesap Dökümü"});
    QCOMPARE(content.cells.size(), 3);
    const QList<WorkbookContent::Cell> header = content.cells.at(0);
    QCOMPARE(content.rowTexts(0), (QStringList{"Tarih", "Proje", "Açıklama", "Tutar"}));
    QCOMPARE((QList<bool>{header[0].bold, header[1].bold, header[2].bold, header[3].bold}),
             (QList<bool>{true, true, false, false}));
    QCOMPARE((QList<bool>{header[0].centred, header[1].centred, header[2].centred, header[3].centred}),
             (QList<bool>{true, false, true, false}));
    QVERIFY(content.cells.at(1).isEmpty());
    // The empty text writes no cell; the texts are kept as they are.
    QCOMPARE(content.rowTexts(2), (QStringList{"", "<b>düz</b> & \"metin\"", "satır\nsonu"}));
}

void TestReports::writerCutsOverlongText()
{
    WorkbookSheet sheet{QStringLiteral("Uzun"), {}};
    sheet.appendTexts({QString(40000, u'ş'), QStringLiteral("yanında")});

    const WorkbookContent content = writeAndRead(sheet, m_downloadsRoot.path());
    QCOMPARE(content.rowTexts(0), (QStringList{QString(32767, u'ş'), "yanında"}));
}
