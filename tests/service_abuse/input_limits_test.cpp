/*
 * Runs checks of the service's input limits, each on a fresh TestService reached by a TestClient
 * holding the service's token. Records and Base64 uploads are sent just under and just over their
 * caps. Whole numbers that differ only past 2^53 are compared through a member the store reads via
 * its index and one it reads only from the records.
 */
#include "input_limits_test.h"

#include "test_client.h"
#include "test_service.h"

#include <QTest>

void InputLimitsTest::recordsAreCappedInSize()
{
    TestService service([](Config &config) { config.maxRecordBytes = 16 * 1024; });
    TestClient client(service.url(), service.token());
    const auto write = [&](int size) {
        return client.run("record.new",
                          {{"collection", "task"}, {"record", QJsonObject{{"note", QString(size, u'x')}}}});
    };
    // An 8 KiB note leaves room under the 16 KiB cap for the rest of the record, while 32 KiB is
    // twice the cap.
    QCOMPARE(write(8 * 1024).errorCode(), QString());
    QCOMPARE(write(32 * 1024).errorCode(), "bad_request");
    // Only the first write was stored, so the refused one left nothing behind.
    QCOMPARE(client.listAll("collection.list", {{"collection", "task"}}).size(), 1);
}

void InputLimitsTest::base64UploadReachesTheFileCap()
{
    TestService service;
    TestClient client(service.url(), service.token());
    QVERIFY(!client.run("fs.mkdir", {{"directory", "/"}, {"name", "docs"}}).object().contains("error"));
    const qint64 cap = service.service().config().maxFileBytes;
    const auto upload = [&](const QString &name, qint64 size) {
        return client.run("fs.base64", {{"directory", "/docs"},
                                        {"name", name},
                                        {"base64", QString::fromLatin1(QByteArray(size, 'x').toBase64())}});
    };
    // The Base64 text for cap bytes is about 4/3 as long as cap, yet it is accepted, so the cap is
    // reached at the decoded size.
    QCOMPARE(upload("full.bin", cap).errorCode(), QString());
    QCOMPARE(upload("over.bin", cap + 1).errorCode(), "too_large");
}

void InputLimitsTest::largeWholeNumbersCompareAlike_data()
{
    // "date" is read through the store's index first, "n" only from the records.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    for (const QString &member : {QStringLiteral("date"), QStringLiteral("n")}) {
        // A double holds every whole number only up to 2^53, and 9007199254740993 rounds to 2^53
        // as one, so comparing through doubles would mix the two records.
        QTest::addRow("%s == 2^53", qPrintable(member))
            << QStringLiteral("r.%1 == @v").arg(member) << QStringList{"task/even"};
        QTest::addRow("%s > 2^53", qPrintable(member))
            << QStringLiteral("r.%1 > @v").arg(member) << QStringList{"task/odd"};
        QTest::addRow("%s >= 2^53 AND <= 2^53", qPrintable(member))
            << QStringLiteral("r.%1 >= @v AND r.%1 <= @v").arg(member) << QStringList{"task/even"};
        QTest::addRow("%s literal", qPrintable(member))
            << QStringLiteral("r.%1 == 9007199254740993").arg(member) << QStringList{"task/odd"};
    }
}

void InputLimitsTest::largeWholeNumbersCompareAlike()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    // Even is 9007199254740992, and the odd record holds Even + 1.
    constexpr qint64 Even = qint64(1) << 53;
    TestService service;
    service.seed(service.company().domain, {{"_id", "task/even"}, {"date", Even}, {"n", Even}});
    service.seed(service.company().domain, {{"_id", "task/odd"}, {"date", Even + 1}, {"n", Even + 1}});
    TestClient client(service.url(), service.token());
    const QJsonArray found = client.listAll(
        "collection.filter", {{"collection", "task"}, {"query", query}, {"vars", QJsonObject{{"v", Even}}}});
    QStringList ids;
    for (const QJsonValue &r : found)
        ids << r["_id"].toString();
    QCOMPARE(ids, expected);
}
