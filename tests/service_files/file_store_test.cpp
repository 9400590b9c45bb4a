#include "file_store_test.h"

#include "file_test_client.h"
#include "store/postgres_database.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Trash = QStringLiteral("/_trash");

QJsonObject mkdir(TestClient &client, const QString &directory, const QString &name)
{
    return client.run("fs.mkdir", {{"directory", directory}, {"name", name}}).object();
}

// Every path ("directory/name") listed recursively below root, sorted.
QStringList pathsBelow(TestClient &client, const QString &root, int *pages = nullptr)
{
    QStringList paths;
    for (const QJsonValue &entry :
         client.listAll("fs.ls", {{"directory", root}, {"recursive", "true"}}, pages)) {
        const QString directory = entry["directory"].toString();
        paths << (directory == u"/" ? directory : directory + u'/') + entry["name"].toString();
    }
    paths.sort();
    return paths;
}

QByteArray pngBytes()
{
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    return png + QByteArray(64, '\x7f');
}

// The names stored contents go by: files of the data folder, or rows of the shared database.
QStringList storedContentNames(TestService &service)
{
    if (service.database().isEmpty())
        return QDir(service.dataDir() + "/files").entryList(QDir::Files | QDir::Hidden);
    QString error;
    PostgresConnection db(*PostgresAddress::parse(service.database(), &error), "test");
    QSqlQuery q(db.database());
    if (!q.exec("SELECT name FROM file_contents"))
        return {};
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

void FileStoreTest::rootsAndFolders()
{
    TestService service;
    TestClient client(service.url(), service.token());
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));

    const QList<std::pair<QString, QString>> levels{
        {"/", "corvana"},         {"/corvana", "home"},     {"/", "employees"},
        {"/employees", "k4Xq9"},  {"/", "ledger_expenses"}, {"/ledger_expenses", "20261214153000"},
        {"/", "employee_images"},
    };
    for (const auto &[directory, name] : levels) {
        const QJsonObject folder = mkdir(client, directory, name);
        QVERIFY2(!folder.contains("error"), qPrintable(folder.value("error").toString()));
        QCOMPARE(folder["directory"].toString(), directory);
        QCOMPARE(folder["name"].toString(), name);
        QCOMPARE(folder["mimetype"].toString(), "inode/directory");
        QCOMPARE(folder["size"], QJsonValue(0));
        QCOMPARE(folder["createdBy"].toString(), service.company().userId);
        QVERIFY(folder["createdAt"].toInteger() > 0);
        QVERIFY(folder["updatedAt"].toInteger() > 0);
        QVERIFY(folder["_id"].toString().startsWith("filesystem/"));
        QVERIFY(!folder.contains("location"));
        QCOMPARE(FileTestClient::pushedRecords(socket.next()), QJsonArray{folder});
    }

    // The client creates its roots every time: an existing folder is answered as such.
    const QJsonObject again = mkdir(client, "/corvana", "home");
    QCOMPARE(again["error_code"].toString(), "file_exists");
    QVERIFY(again["error"].toString().startsWith("file_exists|"));
    QVERIFY(socket.staysQuiet(200));

    // The colour comes from "color", or from "fields.color" as the new-folder dialog sends it.
    const qint64 red = 0xFFF44336;
    const QJsonObject coloured = client
                                     .run("fs.mkdir", {{"directory", "/corvana/home"},
                                                       {"name", "Faturalar"},
                                                       {"fields", QJsonObject{{"color", red}}}})
                                     .object();
    QCOMPARE(coloured["color"].toInteger(), red);

    QCOMPARE(pathsBelow(client, "/"), QStringList({"/corvana", "/corvana/home", "/corvana/home/Faturalar",
                                                   "/employee_images", "/employees", "/employees/k4Xq9",
                                                   "/ledger_expenses", "/ledger_expenses/20261214153000"}));
}

void FileStoreTest::uploadAndDownload()
{
    TestService service;
    TestClient client(service.url(), service.token());
    FileTestClient files(service.url(), service.token());
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    mkdir(client, "/", "corvana");
    QVERIFY(socket.skipPast(mkdir(client, "/corvana", "home")["_rev"].toString()));

    const QString name = QStringLiteral("Çalışma Raporu ğüşiöç İ.pdf");
    QByteArray content("%PDF-1.4\n");
    for (int i = 0; i < 4096; ++i)
        content.append(char(i % 256));
    content.append("\r\n--boundary\r\n");
    const TestClient::Reply reply = files.put("/corvana/home", name, content);
    QCOMPARE(reply.status, 200);
    const QJsonObject stored = reply.object();
    QVERIFY2(!stored.contains("error"), reply.body.constData());
    QCOMPARE(stored["name"].toString(), name);
    QCOMPARE(stored["size"].toInteger(), content.size());
    QCOMPARE(stored["mimetype"].toString(), "application/pdf"); // not the "text/plain" the form says
    QCOMPARE(FileTestClient::pushedRecords(socket.next()), QJsonArray{stored});

    const QString location = stored["location"].toString();
    const QString prefix = service.url().toString() + "/files/";
    QVERIFY2(location.startsWith(prefix), qPrintable(location));
    QVERIFY(QRegularExpression("^[A-Za-z0-9_-]{22}/[A-Za-z0-9%._~-]+$")
                .match(location.mid(prefix.size()))
                .hasMatch());
    QCOMPARE(QUrl(location).fileName(), name);

    const FileTestClient::Download download = files.fetch(QUrl(location));
    QCOMPARE(download.status, 200);
    QCOMPARE(download.body, content);
    QCOMPARE(download.headers.value("content-type"), "application/pdf");
    QCOMPARE(download.headers.value("x-content-type-options"), "nosniff");
    QVERIFY(download.headers.value("content-disposition").startsWith("inline;"));

    // The same name again: the place is taken, and the answer names the stored file's address.
    const QJsonObject again = files.put("/corvana/home", name, "other bytes").object();
    QCOMPARE(again["error_code"].toString(), "file_exists");
    QCOMPARE(again["location"].toString(), location);
    QCOMPARE(files.fetch(QUrl(location)).body, content);
}

void FileStoreTest::samePictureTwice()
{
    TestService service;
    TestClient client(service.url(), service.token());
    mkdir(client, "/", "employee_images");
    const QByteArray picture = pngBytes();
    const QString name = QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex();
    const QJsonObject data{
        {"directory", "/employee_images"}, {"name", name}, {"base64", QString(picture.toBase64())}};

    const QJsonObject first = client.run("fs.base64", data).object();
    QCOMPARE(first["mimetype"].toString(), "image/png"); // a digest has no extension: the content tells
    const QJsonObject second = client.run("fs.base64", data).object();
    QCOMPARE(second["error_code"].toString(), "file_exists");
    QCOMPARE(second["location"].toString(), first["location"].toString());
    QCOMPARE(FileTestClient(service.url(), {}).fetch(QUrl(first["location"].toString())).body, picture);
}

void FileStoreTest::recursiveListing()
{
    TestService service([](Config &config) { config.pageSize = 2; });
    TestClient client(service.url(), service.token());
    mkdir(client, "/", "corvana");
    mkdir(client, "/corvana", "home");
    mkdir(client, "/corvana", "homework");
    mkdir(client, "/corvana/homework", "not-below-home");
    mkdir(client, "/corvana/home", "a");
    mkdir(client, "/corvana/home/a", "b");
    mkdir(client, "/corvana/home", "gone");
    client.run("fs.base64", {{"directory", "/corvana/home/a/b"}, {"name", "f.txt"}, {"base64", "QUJD"}});
    client.run("fs.base64", {{"directory", "/corvana/home"}, {"name", "g.txt"}, {"base64", "QUJD"}});
    client.run("fs.rm", {{"directory", "/corvana/home"}, {"name", "gone"}});

    int pages = 0;
    QCOMPARE(pathsBelow(client, "/corvana/home", &pages),
             QStringList(
                 {"/corvana/home/a", "/corvana/home/a/b", "/corvana/home/a/b/f.txt", "/corvana/home/g.txt"}));
    QCOMPARE(pages, 2);

    const QJsonArray direct = client.listAll("fs.ls", {{"directory", "/corvana/home"}});
    QCOMPARE(direct.size(), 2);

    // Exactly "not_found", which the client takes for an empty list.
    QCOMPARE(client.run("fs.ls", {{"directory", "/corvana/nowhere"}, {"recursive", "true"}}).object(),
             QJsonObject({{"error", "not_found"}}));
}

void FileStoreTest::moveFolderWithChildren()
{
    TestService service;
    TestClient client(service.url(), service.token());
    // Opened before the writes: on a shared database their pushes may come after their replies.
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    mkdir(client, "/", "docs");
    mkdir(client, "/docs", "a");
    mkdir(client, "/docs/a", "b");
    mkdir(client, "/", "target");
    const QJsonObject file =
        client.run("fs.base64", {{"directory", "/docs/a/b"}, {"name", "f.txt"}, {"base64", "QUJD"}}).object();
    const QString location = file["location"].toString();
    QVERIFY(socket.skipPast(file["_rev"].toString()));

    const QJsonObject moved =
        client.run("fs.mv", {{"directory", "/docs"}, {"name", "a"}, {"target_directory", "/target"}})
            .object();
    QCOMPARE(moved["directory"].toString(), "/target");

    QMap<QString, QString> pushed; // name → directory
    for (const QJsonValue &record : FileTestClient::pushedRecords(socket.next()))
        pushed.insert(record["name"].toString(), record["directory"].toString());
    QCOMPARE(pushed,
             (QMap<QString, QString>{{"a", "/target"}, {"b", "/target/a"}, {"f.txt", "/target/a/b"}}));

    QCOMPARE(pathsBelow(client, "/target"), QStringList({"/target/a", "/target/a/b", "/target/a/b/f.txt"}));
    QCOMPARE(
        client.run("fs.ls", {{"directory", "/docs"}, {"recursive", "true"}}).object()["result"].toArray(),
        QJsonArray());
    QCOMPARE(FileTestClient(service.url(), {}).fetch(QUrl(location)).body, "ABC");
}

void FileStoreTest::renameKeepsLocation()
{
    TestService service;
    TestClient client(service.url(), service.token());
    // Opened before the writes: on a shared database their pushes may come after their replies.
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    mkdir(client, "/", "docs");
    const QJsonObject file =
        client.run("fs.base64", {{"directory", "/docs"}, {"name", "rapor.pdf"}, {"base64", "JVBERi0x"}})
            .object();
    QVERIFY(socket.skipPast(file["_rev"].toString()));

    const QJsonObject renamed = client
                                    .run("fs.mv", {{"directory", "/docs"},
                                                   {"name", "rapor.pdf"},
                                                   {"target_directory", "/docs"},
                                                   {"new_name", "özet"}})
                                    .object();
    QCOMPARE(renamed["_id"], file["_id"]);
    QCOMPARE(renamed["name"].toString(), "özet");
    QCOMPARE(renamed["location"], file["location"]);
    QCOMPARE(FileTestClient::pushedRecords(socket.next()), QJsonArray{renamed});

    const FileTestClient::Download download =
        FileTestClient(service.url(), {}).fetch(QUrl(file["location"].toString()));
    QCOMPARE(download.body, "%PDF-1");
    QCOMPARE(download.headers.value("content-type"), "application/pdf");
}

void FileStoreTest::removeToTrash()
{
    TestService service;
    TestClient client(service.url(), service.token());
    // Opened before the writes: on a shared database their pushes may come after their replies.
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    mkdir(client, "/", "docs");
    mkdir(client, "/docs", "old");
    const QJsonObject file =
        client.run("fs.base64", {{"directory", "/docs/old"}, {"name", "x.txt"}, {"base64", "QUJD"}}).object();
    const QString location = file["location"].toString();
    QVERIFY(socket.skipPast(file["_rev"].toString()));

    const QJsonObject removed = client.run("fs.rm", {{"directory", "/docs"}, {"name", "old"}}).object();
    QCOMPARE(removed["directory"].toString(), Trash);
    const QJsonArray pushed = FileTestClient::pushedRecords(socket.next());
    QCOMPARE(pushed.size(), 2);
    for (const QJsonValue &record : pushed) {
        QCOMPARE(record["directory"].toString(), Trash);
        // The former folder is kept privately, and so is where the content lies.
        QVERIFY(!record.toObject().contains("removedFrom"));
        QVERIFY(!record.toObject().contains("blob"));
    }

    QCOMPARE(pathsBelow(client, "/"), QStringList({"/docs"}));
    QCOMPARE(FileTestClient(service.url(), {}).fetch(QUrl(location)).status, 404);
    // The place is free again.
    QVERIFY(!mkdir(client, "/docs", "old").contains("error"));
}

void FileStoreTest::recolour()
{
    TestService service;
    TestClient client(service.url(), service.token());
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    QJsonObject folder = mkdir(client, "/", "docs");
    QVERIFY(socket.skipPast(folder["_rev"].toString()));

    // The explorer sends the whole entry; only its colour is taken.
    folder["color"] = qint64(0xFF2196F3);
    folder["name"] = "renamed on the side";
    const QJsonObject stored =
        client.run("record.new", {{"collection", "filesystem"}, {"record", folder}}).object();
    QVERIFY2(!stored.contains("error"), qPrintable(stored["error"].toString()));
    QCOMPARE(stored["color"].toInteger(), qint64(0xFF2196F3));
    QCOMPARE(stored["name"].toString(), "docs");
    QVERIFY(stored["_rev"] != folder["_rev"]);
    QCOMPARE(FileTestClient::pushedRecords(socket.next()), QJsonArray{stored});

    // A colour chosen on the entry as it was before that change is refused: nothing stored or pushed.
    folder["color"] = qint64(0xFFF44336);
    const TestClient::Reply stale =
        client.run("record.new", {{"collection", "filesystem"}, {"record", folder}});
    QCOMPARE(stale.errorCode(), QStringLiteral("conflict"));
    QVERIFY(socket.staysQuiet(300));
    const QJsonObject kept =
        client.run("record.new", {{"collection", "filesystem"}, {"record", stored}}).object();
    QCOMPARE(kept["color"].toInteger(), qint64(0xFF2196F3));
}

void FileStoreTest::servedTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("inlined");

    QTest::newRow("photo") << "photo.JPG" << QByteArray("image/jpeg") << true;
    QTest::newRow("PDF") << "belge.pdf" << QByteArray("application/pdf") << true;
    QTest::newRow("text") << "not.txt" << QByteArray("text/plain") << true;
    QTest::newRow("spreadsheet") << "liste.xlsx"
                                 << QByteArray(
                                        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")
                                 << false;
    QTest::newRow("HTML") << "page.html" << QByteArray("text/html") << false;
    QTest::newRow("SVG") << "logo.svg" << QByteArray("image/svg+xml") << false;
    QTest::newRow("XML") << "data.xml" << QByteArray("application/xml") << false;
    QTest::newRow("script") << "app.js" << QByteArray("application/javascript") << false;
}

void FileStoreTest::servedTypes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, type);
    QFETCH(bool, inlined);
    TestService &service = m_rows.get();
    TestClient client(service.url(), service.createCompany().token);
    mkdir(client, "/", "docs");
    const QByteArray active = "<html><script>alert(1)</script></html>";
    const QJsonObject file =
        client
            .run("fs.base64",
                 {{"directory", "/docs"}, {"name", name}, {"base64", QString(active.toBase64())}})
            .object();
    const FileTestClient::Download download =
        FileTestClient(service.url(), {}).fetch(QUrl(file["location"].toString()));
    QCOMPARE(download.status, 200);
    QCOMPARE(download.headers.value("content-type"), type);
    QCOMPARE(download.headers.value("x-content-type-options"), "nosniff");
    QCOMPARE(download.headers.value("content-disposition").startsWith("inline;"), inlined);
    QCOMPARE(download.headers.value("content-disposition").startsWith("attachment;"), !inlined);
}

void FileStoreTest::blobFolderHoldsNoClientNames()
{
    TestService service;
    TestClient client(service.url(), service.token());
    FileTestClient files(service.url(), service.token());
    mkdir(client, "/", "docs");
    const QStringList names{"fatura.pdf", "Çalışma.txt", "..x", "a b"};
    for (const QString &name : names)
        QVERIFY(!files.put("/docs", name, name.toUtf8()).object().contains("error"));

    const QStringList blobs = storedContentNames(service);
    QCOMPARE(blobs.size(), names.size());
    for (const QString &blob : blobs) {
        QVERIFY2(QRegularExpression("^[A-Za-z0-9_-]{22}$").match(blob).hasMatch(), qPrintable(blob));
        for (const QString &name : names)
            QVERIFY(!blob.contains(name));
    }
}
