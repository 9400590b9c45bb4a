// How long a write takes to reach the push sockets: one instance on SQLite, and two instances on
// one PostgreSQL database (the writer's own instance, and the other one, which learns of the write
// through the database). Each write is one small record sent over loopback; the figures are the
// time from sending the request to its reply, and to the pushed frame on each socket (medians and
// 90th percentiles of Writes writes, one after another). Requests go over one kept-alive
// connection, each written in one piece, and the waits turn the event loop without pausing, so
// that the figures are the service's and not the client's. The test support's PostgreSQL cluster
// runs without fsync; SQLite syncs each commit.

#include "postgres_cluster.h"
#include "test_service.h"
#include "wait_helpers.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>

namespace {

constexpr int Writes = 200;

QElapsedTimer clock_;

// An authenticated push socket that notes when each task name arrived.
class TimedSocket
{
public:
    TimedSocket(const QUrl &base, const QByteArray &token)
    {
        QUrl url = base;
        url.setScheme(QStringLiteral("ws"));
        url.setPath(QStringLiteral("/ws"));
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &message) {
            if (message.startsWith(u'{')) {
                m_ready = true;
                return;
            }
            const QJsonArray frame = QJsonDocument::fromJson(message.toUtf8()).array();
            m_arrivals.insert(frame.at(1).toObject().value("name").toString(), clock_.nsecsElapsed());
        });
        m_socket.open(url);
        if (!waitBusyUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 5000))
            qFatal("the push socket did not connect");
        m_socket.sendTextMessage(
            QJsonDocument(QJsonArray{"jwt", QString::fromUtf8(token)}).toJson(QJsonDocument::Compact));
        m_socket.sendTextMessage(QStringLiteral("channel_list"));
        if (!waitBusyUntil([this] { return m_ready; }, 5000))
            qFatal("the push socket did not authenticate");
    }

    // When the frame of name arrived (ns on clock_), or -1 while it has not.
    qint64 arrival(const QString &name) const { return m_arrivals.value(name, -1); }

private:
    QWebSocket m_socket;
    bool m_ready = false;
    QHash<QString, qint64> m_arrivals;
};

struct Percentiles
{
    double median;
    double p90;
};

Percentiles percentiles(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

// A kept-alive HTTP connection to "/run" that sends each request in one piece.
class RunConnection
{
public:
    RunConnection(const QUrl &base, QByteArray token)
        : m_host(base.authority().toUtf8()), m_token(std::move(token))
    {
        m_socket.connectToHost(base.host(), quint16(base.port()));
        if (!m_socket.waitForConnected(5000))
            qFatal("cannot connect to the service");
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_in += m_socket.readAll(); });
    }

    void post(const QJsonObject &envelope)
    {
        const QByteArray body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
        m_in.clear();
        m_socket.write("POST /run HTTP/1.1\r\nHost: " + m_host + "\r\nAuthorization: " + m_token +
                       "\r\nContent-Type: application/json\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    // Whether the whole reply to the last request has come.
    bool answered() const
    {
        const qsizetype head = m_in.indexOf("\r\n\r\n");
        if (head < 0)
            return false;
        const qsizetype at = m_in.toLower().indexOf("content-length:");
        const qsizetype length =
            at < 0 ? 0 : m_in.mid(at + 15, m_in.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        return m_in.size() >= head + 4 + length;
    }
    bool succeeded() const { return m_in.startsWith("HTTP/1.1 200") && !m_in.contains("\"error\""); }

private:
    QTcpSocket m_socket;
    QByteArray m_host;
    QByteArray m_token;
    QByteArray m_in;
};

// Writes through writer and answers the delays until the replies, then per socket the delays until
// their frames arrived.
std::vector<std::vector<double>> run(const QUrl &writer, const QByteArray &token,
                                     const std::vector<TimedSocket *> &sockets)
{
    RunConnection connection(writer, token);
    std::vector<std::vector<double>> delays(sockets.size() + 1);
    for (int n = 0; n < Writes; ++n) {
        const QString name = QStringLiteral("w%1").arg(n);
        const qint64 sent = clock_.nsecsElapsed();
        connection.post(
            {{"action", "record.new"},
             {"data", QJsonObject{{"collection", "task"}, {"record", QJsonObject{{"name", name}}}}}});
        qint64 answered = -1;
        const bool arrived = waitBusyUntil(
            [&] {
                if (answered < 0 && connection.answered())
                    answered = clock_.nsecsElapsed();
                return answered >= 0 && std::all_of(sockets.begin(), sockets.end(),
                                                    [&](TimedSocket *s) { return s->arrival(name) >= 0; });
            },
            10000);
        if (!arrived || !connection.succeeded())
            qFatal("a write or its push did not arrive");
        delays[0].push_back((answered - sent) / 1e6);
        for (size_t i = 0; i < sockets.size(); ++i)
            delays[i + 1].push_back((sockets[i]->arrival(name) - sent) / 1e6);
    }
    return delays;
}

void print(const char *label, const std::vector<double> &delays)
{
    const Percentiles p = percentiles(delays);
    std::printf("  %-42s median %6.2f ms   90%% %6.2f ms\n", label, p.median, p.p90);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    clock_.start();
    std::printf("a small write, %d times, until its reply and its pushes:\n", Writes);
    {
        TestService service;
        TimedSocket own(service.url(), service.token());
        const auto delays = run(service.url(), service.token(), {&own});
        print("sqlite: reply", delays[0]);
        print("sqlite: push on the instance", delays[1]);
    }
    {
        const QString database = PostgresCluster::shared().createDatabase();
        TestService first([&](Config &c) { c.database = database; });
        TestService second([&](Config &c) { c.database = database; });
        TimedSocket own(first.url(), first.token());
        TimedSocket other(second.url(), first.token());
        const auto delays = run(first.url(), first.token(), {&own, &other});
        print("postgresql: reply", delays[0]);
        print("postgresql: push on the writer's instance", delays[1]);
        print("postgresql: push on the other instance", delays[2]);
    }
    return 0;
}
