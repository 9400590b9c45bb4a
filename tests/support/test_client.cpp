/*
 * Sends JSON actions to the service's /run endpoint and blocks in a local event loop until the
 * reply arrives. run builds the envelope and post sends it with the token, the optional write id
 * and the TLS settings. saveAsReader and listAll are built on run: the first adds a revision
 * lookup, the second follows cursor paging.
 */
#include "test_client.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

QJsonValue TestClient::Reply::json() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // A body that is neither a JSON object nor an array, an unparsable one included, gives a null
    // value.
    return doc.isObject() ? QJsonValue(doc.object()) : doc.isArray() ? QJsonValue(doc.array()) : QJsonValue();
}

QString TestClient::Reply::errorCode() const
{
    const QJsonValue error = object().value("error");
    // section keeps the text before the first bar; a text without a bar comes back whole.
    return error.isString() ? error.toString().section(u'|', 0, 0) : QString();
}

TestClient::TestClient(QUrl base, QByteArray token) : m_token(std::move(token))
{
    // Resolving an absolute path replaces any path base had, so every request goes to /run on
    // base's host.
    m_runUrl = base.resolved(QUrl(QStringLiteral("/run")));
}

void TestClient::trust(const QSslCertificate &certificate)
{
    m_ssl.addCaCertificate(certificate);
}

TestClient::Reply TestClient::run(const QString &action, const QJsonObject &data)
{
    return post(
        QJsonDocument(QJsonObject{{"action", action}, {"data", data}}).toJson(QJsonDocument::Compact));
}

TestClient::Reply TestClient::post(const QByteArray &body, const QByteArray &contentType)
{
    QNetworkRequest request(m_runUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("Authorization", m_token);
    if (!m_writeId.isEmpty())
        request.setRawHeader("Idempotency-Key", m_writeId);
    request.setSslConfiguration(m_ssl);
    QNetworkReply *reply = m_network.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Only a request that never ends waits this long: a write of ten thousand ledger entries takes
    // over half a minute in the sanitizer build on a busy machine.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply result;
    // Only a finished reply has a status and a body. On timeout the request is aborted, and the
    // Reply keeps status 0 with an empty body.
    if (reply->isFinished()) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return result;
}

TestClient::Reply TestClient::saveAsReader(QJsonObject data)
{
    QJsonObject record = data.value("record").toObject();
    const QString id = record.value("_id").toString();
    // Only a record with an _id and no _rev is looked up; a record carrying its own _rev is sent
    // as it is.
    if (!id.isEmpty() && !record.contains("_rev")) {
        const QJsonArray stored = run("collection.filter", {{"collection", data.value("collection")},
                                                            {"query", "(r._id == @id)"},
                                                            {"vars", QJsonObject{{"id", id}}}})
                                      .object()
                                      .value("result")
                                      .toArray();
        // When nothing is stored under that id, or the stored record lacks _rev, data goes
        // unchanged.
        if (!stored.isEmpty() && stored.first().toObject().contains("_rev")) {
            record.insert("_rev", stored.first().toObject().value("_rev"));
            data.insert("record", record);
        }
    }
    return run("record.new", data);
}

QJsonArray TestClient::listAll(const QString &action, const QJsonObject &data, int *pages)
{
    QJsonArray records;
    int count = 0;
    Reply reply = run(action, data);
    for (;;) {
        ++count;
        QJsonObject page = reply.object();
        // For query.named always, and for any answer with a data member, the page sits one level
        // deeper.
        if (action == u"query.named" || page.contains("data"))
            page = page.value("data").toObject();
        if (page.contains("error") || !page.value("result").isArray()) {
            QTest::qFail(qPrintable(QStringLiteral("bad page: ") + QString::fromUtf8(reply.body)), __FILE__,
                         __LINE__);
            return {};
        }
        for (const QJsonValue &record : page.value("result").toArray())
            records.append(record);
        // Only a hasMore that is exactly true continues; a missing member or false ends the loop.
        // Three pages, for example, end with count at 3.
        if (page.value("hasMore") != QJsonValue(true))
            break;
        reply = run(QStringLiteral("cursor.next"), {{"id", page.value("id")}, {"hasMore", true}});
    }
    if (pages)
        *pages = count;
    return records;
}
