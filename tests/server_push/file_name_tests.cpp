/*
 * Data-driven QTest cases for two file-name helpers: getFileNameWithoutExtension, which the rows
 * show dropping only the text from the last dot on, and fileIconFor, which picks an icon from the
 * name's extension whatever its letter case. Each _data function declares named columns and adds
 * rows. QTest then runs the paired test once per row, and QFETCH reads that row's values by column
 * name.
 */
#include "test_server_push.h"

#include "utils/file_name_functions.h"

#include <QTest>

void TestServerPush::fileNameWithoutExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one extension") << "teklif.pdf"
                                   << "teklif";
    // Only the last dot splits the name, so "rapor.2024.xlsx" keeps "rapor.2024".
    QTest::newRow("two dots") << "rapor.2024.xlsx"
                              << "rapor.2024";
    QTest::newRow("no dot") << "README"
                            << "README";
    QTest::newRow("ends in a dot") << "notlar."
                                   << "notlar";
    // The leading dot is taken as the start of the extension, so ".env" leaves an empty name.
    QTest::newRow("only a leading dot") << ".env"
                                        << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestServerPush::fileNameWithoutExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(getFileNameWithoutExtension(name), expected);
}

void TestServerPush::fileIcon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("asset");
    QTest::addColumn<uint>("glyph");
    QTest::addColumn<bool>("usesGivenSize");

    // An http or https image address is shown from the network. Its address is the name itself, it
    // has no asset path, and the given size is used.
    QTest::newRow("secure web image, capital JPG")
        << "https://depo.example.com/fotograf.JPG" << true << "" << 0xE3F4u << true;
    QTest::newRow("plain web image") << "http://depo.example.com/a.webp" << true << "" << 0xE3F4u << true;
    QTest::newRow("local png") << "kat_plani.png" << false << "assets/icons/image.svg" << 0xE3F4u << true;
    QTest::newRow("capital PDF") << "Sozlesme.PDF" << false << "assets/icons/pdf.svg" << 0xE415u << false;
    QTest::newRow("spreadsheet") << "hakedis.csv" << false << "assets/icons/xls.svg" << 0xE265u << false;
    QTest::newRow("word") << "dilekce.docx" << false << "assets/icons/word.svg" << 0xEF42u << false;
    QTest::newRow("video") << "santiye.mkv" << false << "assets/icons/video.svg" << 0xE04Bu << false;
    QTest::newRow("text") << "not.rtf" << false << "assets/icons/txt.svg" << 0xF1C6u << false;
    QTest::newRow("code") << "hesap.py" << false << "assets/icons/php.svg" << 0xE86Fu << false;
    QTest::newRow("audio") << "kayit.ogg" << false << "assets/icons/music.svg" << 0xE405u << false;
    // Only the last extension counts: "yedek.tar.gz" is read as gz, which is in the archive group.
    QTest::newRow("double extension ending in gz")
        << "yedek.tar.gz" << false << "assets/icons/archive.svg" << 0xE149u << false;
    QTest::newRow("zip") << "teklifler.ZIP" << false << "assets/icons/archive.svg" << 0xE149u << false;
    QTest::newRow("no group") << "cizim.dwg" << false << "assets/icons/file.svg" << 0xE66Du << false;
    // A name without a dot is looked up whole, so "pdf" gets the PDF asset and glyph.
    QTest::newRow("no extension") << "pdf" << false << "assets/icons/pdf.svg" << 0xE415u << false;
}

void TestServerPush::fileIcon()
{
    QFETCH(QString, name);
    QFETCH(bool, network);
    QFETCH(QString, asset);
    QFETCH(uint, glyph);
    QFETCH(bool, usesGivenSize);

    const FileIcon icon = fileIconFor(name);
    QCOMPARE(icon.source == FileIcon::Source::networkImage, network);
    // Only network rows expect an address; every local row expects an empty QString.
    QCOMPARE(icon.address, network ? name : QString());
    QCOMPARE(icon.assetPath, asset);
    // The glyph is cast to uint to match the column type declared in fileIcon_data.
    QCOMPARE(uint(icon.glyph), glyph);
    QCOMPARE(icon.usesGivenSize, usesGivenSize);
}
