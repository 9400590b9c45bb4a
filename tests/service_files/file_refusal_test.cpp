#include "file_refusal_test.h"

#include "file_test_client.h"
#include "test_client.h"
#include "test_service.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

namespace {

// A company with /docs, /docs/sub, /docs/sub/deep, /docs/a.txt and /other, and a second company,
// both new on the service that the rows share.
struct Fixture
{
    explicit Fixture(TestService &service)
        : service(service), company(service.createCompany()), client(service.url(), company.token),
          other(service.createCompany())
    {
        docsId = mkdir("/", "docs");
        mkdir("/docs", "sub");
        mkdir("/docs/sub", "deep");
        mkdir("/", "other");
        client.run("fs.base64", {{"directory", "/docs"}, {"name", "a.txt"}, {"base64", "QUJD"}});
    }

    QString mkdir(const QString &directory, const QString &name)
    {
        return client.run("fs.mkdir", {{"directory", directory}, {"name", name}}).object()["_id"].toString();
    }

    // Every stored entry of the company (removed ones too) and the stored contents.
    std::pair<QJsonArray, QStringList> snapshot()
    {
        return {client.listAll("collection.list", {{"collection", "filesystem"}}),
                QDir(service.dataDir() + "/files").entryList(QDir::Files)};
    }

    TestService &service;
    TestService::Company company;
    TestClient client;
    TestService::Company other;
    QString docsId;
};

QString bytesOf(int count, QChar c)
{
    return QString(count, c);
}

} // namespace

void FileRefusalTest::refused_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<bool>("asOtherCompany");
    QTest::addColumn<QString>("code");

    const auto mkdir = [](const QJsonValue &directory, const QJsonValue &name) {
        return QJsonObject{{"directory", directory}, {"name", name}};
    };
    const auto mv = [](const QString &directory, const QString &name, const QString &target) {
        return QJsonObject{{"directory", directory}, {"name", name}, {"target_directory", target}};
    };
    QTest::newRow("name ..") << "fs.mkdir" << mkdir("/docs", "..") << false << "bad_request";
    QTest::newRow("name .") << "fs.mkdir" << mkdir("/docs", ".") << false << "bad_request";
    QTest::newRow("name with /") << "fs.mkdir" << mkdir("/docs", "a/b") << false << "bad_request";
    QTest::newRow("name with \\") << "fs.mkdir" << mkdir("/docs", "a\\b") << false << "bad_request";
    QTest::newRow("empty name") << "fs.mkdir" << mkdir("/docs", "") << false << "bad_request";
    QTest::newRow("control character") << "fs.mkdir" << mkdir("/docs", "a\u0007b") << false << "bad_request";
    QTest::newRow("256 bytes") << "fs.mkdir" << mkdir("/docs", bytesOf(128, u'ç')) << false << "bad_request";
    QTest::newRow("name not text") << "fs.mkdir" << mkdir("/docs", 7) << false << "bad_request";
    QTest::newRow("directory with ..")
        << "fs.mkdir" << mkdir("/docs/../other", "x") << false << "bad_request";
    QTest::newRow("relative directory") << "fs.mkdir" << mkdir("docs", "x") << false << "bad_request";
    QTest::newRow("trailing /") << "fs.mkdir" << mkdir("/docs/", "x") << false << "bad_request";
    QTest::newRow("missing parent") << "fs.mkdir" << mkdir("/nowhere", "x") << false << "not_found";
    QTest::newRow("the trash") << "fs.mkdir" << mkdir("/", "_trash") << false << "bad_request";
    QTest::newRow("colour not ARGB") << "fs.mkdir"
                                     << QJsonObject{{"directory", "/docs"}, {"name", "x"}, {"color", -1}}
                                     << false << "bad_request";
    QTest::newRow("listing the trash")
        << "fs.ls" << QJsonObject{{"directory", "/_trash"}} << false << "bad_request";

    QTest::newRow("folder into its child")
        << "fs.mv" << mv("/", "docs", "/docs/sub/deep") << false << "bad_request";
    QTest::newRow("folder into itself") << "fs.mv" << mv("/", "docs", "/docs") << false << "bad_request";
    QTest::newRow("onto a taken name") << "fs.mv"
                                       << QJsonObject{{"directory", "/docs"},
                                                      {"name", "a.txt"},
                                                      {"target_directory", "/docs"},
                                                      {"new_name", "sub"}}
                                       << false << "file_exists";
    QTest::newRow("new name ..") << "fs.mv"
                                 << QJsonObject{{"directory", "/docs"},
                                                {"name", "a.txt"},
                                                {"target_directory", "/docs"},
                                                {"new_name", ".."}}
                                 << false << "bad_request";
    QTest::newRow("missing source") << "fs.mv" << mv("/docs", "none", "/other") << false << "not_found";
    QTest::newRow("missing target") << "fs.mv" << mv("/docs", "a.txt", "/nowhere") << false << "not_found";
    QTest::newRow("removing nothing") << "fs.rm" << mkdir("/docs", "none") << false << "not_found";
    QTest::newRow("removing with ..") << "fs.rm" << mkdir("/docs/sub/..", "sub") << false << "bad_request";

    const auto upload = [](const QString &directory, const QString &name, const QString &base64) {
        return QJsonObject{{"directory", directory}, {"name", name}, {"base64", base64}};
    };
    QTest::newRow("over the size cap")
        << "fs.base64" << upload("/docs", "big.bin", QByteArray(FileCap + 1, 'x').toBase64()) << false
        << "too_large";
    QTest::newRow("not Base64") << "fs.base64" << upload("/docs", "x.bin", "@@@@") << false << "bad_request";
    QTest::newRow("upload named ../x")
        << "fs.base64" << upload("/docs", "../x", "QUJD") << false << "bad_request";
    QTest::newRow("upload to a missing folder")
        << "fs.base64" << upload("/nowhere", "x", "QUJD") << false << "not_found";
    QTest::newRow("upload over a taken name")
        << "fs.base64" << upload("/docs", "a.txt", "WFla") << false << "file_exists";

    const auto colour = [](const QJsonObject &record) {
        return QJsonObject{{"collection", "filesystem"}, {"record", record}};
    };
    QTest::newRow("record.new of a new entry")
        << "record.new" << colour({{"name", "x"}, {"directory", "/docs"}, {"color", 1}}) << false
        << "bad_request";
    QTest::newRow("record.new of an unknown entry")
        << "record.new" << colour({{"_id", "filesystem/none"}, {"color", 1}}) << false << "not_found";
    QTest::newRow("record.new without colour")
        << "record.new" << colour({{"_id", "$docs"}, {"name", "other"}}) << false << "bad_request";

    // Another company sees nothing of this one.
    QTest::newRow("other company lists")
        << "fs.ls" << QJsonObject{{"directory", "/docs"}} << true << "not_found";
    QTest::newRow("other company moves") << "fs.mv" << mv("/docs", "a.txt", "/") << true << "not_found";
    QTest::newRow("other company removes") << "fs.rm" << mkdir("/", "docs") << true << "not_found";
    QTest::newRow("other company uploads")
        << "fs.base64" << upload("/docs", "x", "QUJD") << true << "not_found";
    QTest::newRow("other company recolours")
        << "record.new" << colour({{"_id", "$docs"}, {"color", 1}}) << true << "not_found";
}

void FileRefusalTest::refused()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    QFETCH(bool, asOtherCompany);
    QFETCH(QString, code);
    Fixture fixture(m_rows.get());
    // "$docs" stands for the "_id" of this company's folder /docs.
    QJsonObject record = data.value("record").toObject();
    if (record.value("_id").toString() == u"$docs") {
        record.insert("_id", fixture.docsId);
        data.insert("record", record);
    }
    const auto before = fixture.snapshot();

    TestClient caller(fixture.service.url(), asOtherCompany ? fixture.other.token : fixture.company.token);
    const TestClient::Reply reply = caller.run(action, data);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.errorCode(), code);
    QCOMPARE(fixture.snapshot(), before);
}

void FileRefusalTest::refusedUploads_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("code");

    QTest::newRow("over the size cap") << "/docs"
                                       << "big.bin" << FileCap + 1 << "too_large";
    QTest::newRow("missing folder") << "/nowhere"
                                    << "x.bin" << qint64(3) << "not_found";
    QTest::newRow("name ..") << "/docs"
                             << ".." << qint64(3) << "bad_request";
    QTest::newRow("taken name") << "/docs"
                                << "a.txt" << qint64(3) << "file_exists";
}

void FileRefusalTest::refusedUploads()
{
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, code);
    Fixture fixture(m_rows.get());
    const auto before = fixture.snapshot();
    const TestClient::Reply reply = FileTestClient(fixture.service.url(), fixture.company.token)
                                        .put(directory, name, QByteArray(size, 'x'));
    QCOMPARE(reply.errorCode(), code);
    QCOMPARE(fixture.snapshot(), before);
}

void FileRefusalTest::malformedForms_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    const QByteArray type = "multipart/form-data; boundary=XyZ";
    const auto field = [](const QByteArray &name, const QByteArray &value, const QByteArray &fileName = {}) {
        const QByteArray file = fileName.isEmpty() ? QByteArray() : "; filename=\"" + fileName + "\"";
        return "--XyZ\r\nContent-Disposition: form-data; name=\"" + name + "\"" + file + "\r\n\r\n" + value +
               "\r\n";
    };
    const QByteArray fields =
        field("action", "fs.put") + field("data[name]", "x.txt") + field("data[directory]", "/docs");
    QTest::newRow("no file part") << type << fields + "--XyZ--";
    QTest::newRow("file sent as text") << type << fields + field("data[file]", "abc") + "--XyZ--";
    QTest::newRow("unknown field") << type
                                   << fields + field("other", "1") + field("data[file]", "a", "x") +
                                          "--XyZ--";
    QTest::newRow("nested field") << type << fields + field("data[a][b]", "1") + "--XyZ--";
    QTest::newRow("repeated field") << type << fields + field("data[name]", "y") + "--XyZ--";
    QTest::newRow("no action") << type << field("data[file]", "a", "x") + "--XyZ--";
    QTest::newRow("text not UTF-8") << type << fields + field("data[note]", "\xff") + "--XyZ--";
    QTest::newRow("not closed") << type << fields;
    QTest::newRow("no boundary") << QByteArray("multipart/form-data") << fields + "--XyZ--";
    QTest::newRow("broken boundary") << QByteArray("multipart/form-data; boundary=\"XyZ")
                                     << fields + "--XyZ--";
}

void FileRefusalTest::malformedForms()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    Fixture fixture(m_rows.get());
    const auto before = fixture.snapshot();
    const TestClient::Reply reply = fixture.client.post(body, contentType);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.errorCode(), "bad_request");
    QCOMPARE(fixture.snapshot(), before);
}

void FileRefusalTest::refusedDownloads_data()
{
    QTest::addColumn<QString>("path"); // %1: the token of /docs/a.txt
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");

    QTest::newRow("guessed token") << "/files/AAAAAAAAAAAAAAAAAAAAAA/a.txt" << QByteArray("GET") << 404;
    QTest::newRow("another name") << "/files/%1/b.txt" << QByteArray("GET") << 404;
    QTest::newRow("no name") << "/files/%1" << QByteArray("GET") << 404;
    QTest::newRow("deeper path") << "/files/%1/a.txt/x" << QByteArray("GET") << 404;
    QTest::newRow("written to") << "/files/%1/a.txt" << QByteArray("POST") << 405;
}

void FileRefusalTest::refusedDownloads()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    Fixture fixture(m_rows.get());
    const QJsonArray files = fixture.client.listAll("fs.ls", {{"directory", "/docs"}});
    QString token;
    for (const QJsonValue &entry : files) {
        if (entry["name"].toString() == u"a.txt")
            token = QUrl(entry["location"].toString()).path().section(u'/', 2, 2);
    }
    QVERIFY(!token.isEmpty());
    const QUrl url = fixture.service.url().resolved(QUrl(path.contains(u"%1") ? path.arg(token) : path));
    const FileTestClient::Download download = FileTestClient(fixture.service.url(), {}).fetch(url, method);
    QCOMPARE(download.status, status);
    QVERIFY(download.body.isEmpty());
}
