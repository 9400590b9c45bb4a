/*
 * Table-driven checks of MultipartParser: extracting the boundary from a Content-Type, splitting
 * well-formed bodies into parts, and refusing malformed ones. Each _data slot fills rows that its
 * namesake fetches and compares. The helpers build bodies delimited by "XyZ", which the tests hand
 * to parse without the leading dashes.
 */
#include "multipart_parser_test.h"

#include "protocol/multipart_parser.h"

#include <QTest>

namespace {

// Every byte value, and the start of a delimiter that is not one.
QByteArray binaryContent()
{
    // All 256 byte values, including CR, LF and '-', so a body holds bytes the parser must not
    // treat as structure; the appended line looks like a delimiter but names another boundary.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes + "\r\n--b0undar\r\n\r\n--" + bytes;
}

QByteArray part(const QByteArray &headers, const QByteArray &body)
{
    // The CRLF after the body belongs to the next delimiter, not to the body; callers add the
    // closing "--XyZ--" themselves.
    return "--XyZ\r\n" + headers + "\r\n\r\n" + body + "\r\n";
}

QByteArray disposition(const QByteArray &parameters)
{
    return "Content-Disposition: form-data; " + parameters;
}

using Parts = QList<MultipartPart>;

} // namespace

void MultipartParserTest::boundary_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("boundary"); // empty: none

    QTest::newRow("quoted, as Qt sends it")
        << QByteArray("multipart/form-data; boundary=\"boundary_.oOo._MTIz\"")
        << QByteArray("boundary_.oOo._MTIz");
    QTest::newRow("plain token") << QByteArray("multipart/form-data;boundary=abc") << QByteArray("abc");
    QTest::newRow("type in capitals") << QByteArray("Multipart/Form-Data; Boundary=abc") << QByteArray("abc");
    QTest::newRow("other parameters first")
        << QByteArray("multipart/form-data; charset=utf-8; boundary=abc") << QByteArray("abc");
    QTest::newRow("JSON") << QByteArray("application/json") << QByteArray();
    QTest::newRow("mixed, not a form") << QByteArray("multipart/mixed; boundary=abc") << QByteArray();
    QTest::newRow("no boundary") << QByteArray("multipart/form-data") << QByteArray();
    QTest::newRow("empty boundary") << QByteArray("multipart/form-data; boundary=\"\"") << QByteArray();
    // One byte over the 70-character limit RFC 2046 sets for a boundary, so no boundary is found.
    QTest::newRow("71 bytes") << QByteArray("multipart/form-data; boundary=" + QByteArray(71, 'a'))
                              << QByteArray();
    QTest::newRow("unterminated quote") << QByteArray("multipart/form-data; boundary=\"abc") << QByteArray();
}

void MultipartParserTest::boundary()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, boundary);
    const std::optional<QByteArray> found = MultipartParser::boundary(contentType);
    // A missing boundary becomes an empty array here, which is what the rows with an empty
    // expectation compare against.
    QCOMPARE(found.value_or(QByteArray()), boundary);
}

void MultipartParserTest::parts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Parts>("expected");

    const QByteArray binary = binaryContent();
    // Expected parts are {name, fileName, contentType, body}, as compared in parts(); the text
    // part has neither a file name nor a content type.
    QTest::newRow("text and binary parts")
        << part(disposition("name=\"action\""), "fs.put") +
               part(disposition("name=\"data[file]\"; filename=\"x.bin\"") +
                        "\r\nContent-Type: application/octet-stream",
                    binary) +
               "--XyZ--\r\n"
        << Parts{{"action", std::nullopt, {}, "fs.put"},
                 {"data[file]", QStringLiteral("x.bin"), "application/octet-stream", binary}};
    QTest::newRow("UTF-8 file name") << part(disposition("name=\"f\"; filename=\"Çalışma Raporu ğü.pdf\""),
                                             "%PDF") +
                                            "--XyZ--"
                                     << Parts{{"f", QStringLiteral("Çalışma Raporu ğü.pdf"), {}, "%PDF"}};
    // The percent-encoded UTF-8 filename* parameter takes precedence over the plain filename.
    QTest::newRow("RFC 5987 file name wins")
        << part(disposition("name=\"f\"; filename=\"a.pdf\"; filename*=UTF-8''%C3%87al%C4%B1%C5%9Fma.pdf"),
                "x") +
               "--XyZ--"
        << Parts{{"f", QStringLiteral("Çalışma.pdf"), {}, "x"}};
    QTest::newRow("escaped quote in a name")
        << part(disposition("name=\"a\\\"b\""), "1") + "--XyZ--" << Parts{{"a\"b", std::nullopt, {}, "1"}};
    // Spaces after the delimiter are allowed as padding, header names match in any case, the name
    // may be unquoted, and the body is empty because the next delimiter follows the blank line
    // directly.
    QTest::newRow("preamble, padding, lower-case header, empty body, epilogue")
        << QByteArray("ignored preamble\r\n--XyZ  \r\ncontent-disposition: form-data; name=e\r\n\r\n\r\n"
                      "--XyZ--\r\nignored")
        << Parts{{"e", std::nullopt, {}, ""}};
    // A close delimiter alone parses to zero parts rather than an error.
    QTest::newRow("empty form") << QByteArray("--XyZ--\r\n") << Parts{};
}

void MultipartParserTest::parts()
{
    QFETCH(QByteArray, body);
    QFETCH(Parts, expected);
    QString error;
    const std::optional<Parts> parsed = MultipartParser::parse(body, "XyZ", &error);
    QVERIFY2(parsed, qPrintable(error));
    // Sizes are compared first, so every at(i) below is in range.
    QCOMPARE(parsed->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(parsed->at(i).name, expected.at(i).name);
        QCOMPARE(parsed->at(i).fileName, expected.at(i).fileName);
        QCOMPARE(parsed->at(i).contentType, expected.at(i).contentType);
        QCOMPARE(parsed->at(i).body, expected.at(i).body);
    }
}

void MultipartParserTest::malformed_data()
{
    QTest::addColumn<QByteArray>("body");

    // A complete part without a close delimiter, reused where a row needs a valid part before its
    // fault.
    const QByteArray good = part(disposition("name=\"a\""), "1");
    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("no boundary") << QByteArray("just text");
    QTest::newRow("no close delimiter")
        << QByteArray("--XyZ\r\nContent-Disposition: form-data; name=a\r\n\r\n1");
    QTest::newRow("headers not ended") << QByteArray("--XyZ\r\nContent-Disposition: form-data; name=a");
    // A delimiter must be followed by a line end or padding, so trailing text on it refuses the
    // whole body.
    QTest::newRow("boundary line without CRLF") << QByteArray("--XyZjunk\r\n") + good + "--XyZ--";
    QTest::newRow("no Content-Disposition") << part("Content-Type: text/plain", "1") + "--XyZ--";
    QTest::newRow("two Content-Dispositions")
        << part(disposition("name=a") + "\r\n" + disposition("name=b"), "1") + "--XyZ--";
    QTest::newRow("not form-data") << part("Content-Disposition: attachment; name=a", "1") + "--XyZ--";
    QTest::newRow("no name") << part(disposition("filename=\"x\""), "1") + "--XyZ--";
    QTest::newRow("unterminated quote") << part(disposition("name=\"a"), "1") + "--XyZ--";
    QTest::newRow("file name not UTF-8")
        << part(disposition("name=a; filename=\"\xff\xfe\""), "1") + "--XyZ--";
    QTest::newRow("header without colon") << part(disposition("name=a") + "\r\nbroken", "1") + "--XyZ--";
    // A header line that starts with whitespace is refused rather than joined to the previous one.
    QTest::newRow("folded header") << part(disposition("name=a") + "\r\n x: y", "1") + "--XyZ--";
    // The second part's body is never followed by a delimiter, so the valid first part does not
    // rescue the body.
    QTest::newRow("second part not closed") << good + "--XyZ\r\n" + disposition("name=b") + "\r\n\r\n2";
}

void MultipartParserTest::malformed()
{
    QFETCH(QByteArray, body);
    QString error;
    // Each malformed row must both fail and leave a non-empty reason.
    QVERIFY(!MultipartParser::parse(body, "XyZ", &error));
    QVERIFY(!error.isEmpty());
}
