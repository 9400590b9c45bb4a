/*
 * Keeps one TCP connection per source address, each sending a POST to "/run" as soon as its
 * previous answer is complete, so the flood runs whenever the event loop turns. sendNext asks
 * m_next for a sender's next request; read parses one HTTP reply, records an Answer with its
 * outcome and time, and sends again. A connection the service closes is reopened from the same
 * address until stop() sets m_stopped and aborts every socket.
 */
#include "request_flood.h"

#include <algorithm>
#include <QJsonDocument>
#include <QTcpSocket>

// label and sentAtMs describe the one request in flight, since a sender sends again only after
// reading an answer.
struct RequestFlood::Sender
{
    int index = 0;
    int sent = 0;
    QHostAddress from;
    QTcpSocket socket;
    QByteArray received;
    QString label;
    qint64 sentAtMs = 0;
};

RequestFlood::RequestFlood(const QUrl &service, const QList<QHostAddress> &from, NextRequest next)
    : m_service(service), m_next(std::move(next))
{
    m_clock.start();
    for (qsizetype i = 0; i < from.size(); ++i) {
        // Each Sender lives on the heap, so the raw pointers the lambdas capture stay valid as
        // m_senders grows.
        auto sender = std::make_unique<Sender>();
        sender->index = int(i);
        sender->from = from.at(i);
        Sender *raw = sender.get();
        connect(&raw->socket, &QTcpSocket::connected, this, [this, raw] { sendNext(*raw); });
        connect(&raw->socket, &QTcpSocket::readyRead, this, [this, raw] { read(*raw); });
        // The service may close a connection (its idle time, a limit): the address comes back.
        connect(
            &raw->socket, &QTcpSocket::disconnected, this,
            [this, raw] {
                // Queued, so the reconnect runs after the socket's disconnected signal has
                // returned rather than inside it.
                if (!m_stopped)
                    connectSender(*raw);
            },
            Qt::QueuedConnection);
        m_senders.push_back(std::move(sender));
        connectSender(*raw);
    }
}

RequestFlood::~RequestFlood()
{
    stop();
}

void RequestFlood::stop()
{
    m_stopped = true;
    for (const std::unique_ptr<Sender> &sender : m_senders)
        sender->socket.abort();
}

QList<RequestFlood::Answer> RequestFlood::answers(const QString &label, const QString &outcome) const
{
    QList<Answer> matching;
    std::copy_if(m_answers.begin(), m_answers.end(), std::back_inserter(matching),
                 [&](const Answer &answer) { return answer.label == label && answer.outcome == outcome; });
    return matching;
}

void RequestFlood::connectSender(Sender &sender)
{
    sender.received.clear();
    // The old connection is dropped before binding the same address again, and the cleared buffer
    // keeps a half reply of the old connection from being parsed with the new one.
    sender.socket.abort();
    sender.socket.bind(sender.from);
    sender.socket.connectToHost(QHostAddress(m_service.host()), quint16(m_service.port()));
}

void RequestFlood::sendNext(Sender &sender)
{
    if (m_stopped)
        return;
    // n counts from 0 per sender and goes on across reconnects.
    const Request request = m_next(sender.index, sender.sent++);
    const QByteArray body = QJsonDocument(QJsonObject{{"action", request.action}, {"data", request.data}})
                                .toJson(QJsonDocument::Compact);
    sender.label = request.label;
    sender.sentAtMs = m_clock.elapsed();
    sender.socket.write("POST /run HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                        "Content-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

void RequestFlood::read(Sender &sender)
{
    sender.received += sender.socket.readAll();
    const qsizetype headersEnd = sender.received.indexOf("\r\n\r\n");
    if (headersEnd < 0)
        return;
    const QByteArray headers = sender.received.left(headersEnd).toLower();
    const qsizetype at = headers.indexOf("content-length:");
    const qint64 length =
        at < 0 ? 0 : headers.mid(at + 15, headers.indexOf('\r', at) - at - 15).trimmed().toLongLong();
    // Waits for the whole body; a later readyRead appends the rest.
    if (sender.received.size() < headersEnd + 4 + length)
        return;
    const QByteArray body = sender.received.mid(headersEnd + 4, length);
    // Removing only this reply keeps any bytes after it in the buffer.
    sender.received.remove(0, headersEnd + 4 + length);
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    // "ok" for a body of true or an object holding "token"; otherwise the error's text before its
    // first '|', so "S4|..." gives "S4". A body that is neither gives an empty outcome.
    const QString outcome = body == "true" || reply.contains("token")
                                ? QStringLiteral("ok")
                                : reply.value("error").toString().section(u'|', 0, 0);
    m_answers.append(
        {sender.index, sender.label, outcome, sender.sentAtMs, m_clock.elapsed() - sender.sentAtMs});
    sendNext(sender);
}

qint64 medianMs(const QList<RequestFlood::Answer> &answers)
{
    if (answers.isEmpty())
        return 0;
    QList<qint64> times;
    for (const RequestFlood::Answer &answer : answers)
        times << answer.tookMs;
    std::sort(times.begin(), times.end());
    // For an even count this takes the upper middle: times 1, 2, 3, 4 give 3.
    return times.at(times.size() / 2);
}

QList<QHostAddress> loopbackAddresses(int count, int subnet)
{
    QList<QHostAddress> addresses;
    for (int i = 1; i <= count; ++i)
        addresses << QHostAddress(QStringLiteral("127.%1.%2.%3").arg(subnet / 256).arg(subnet % 256).arg(i));
    return addresses;
}
