/*
 * Runs a loopback server that splits each connection's bytes into requests, records every request
 * and answers each from the scripted reply list.
 */
#include "scripted_http_server.h"

#include <QTcpSocket>

ScriptedHttpServer::ScriptedHttpServer(QObject *parent) : QObject(parent)
{
    acceptConnections(m_listener, this,
                      [this](QTcpSocket *socket, QByteArray &buffer) { onData(socket, buffer); });
    // Port 0 lets the system choose a free port, which url() reads back.
    m_listener.listen(QHostAddress::LocalHost, 0);
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    m_listener.close();
}

QUrl ScriptedHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort()));
}

void ScriptedHttpServer::onData(QTcpSocket *socket, QByteArray &buffer)
{
    while (std::optional<RecordedRequest> request = RecordedRequest::take(buffer)) {
        m_requests.append(*request);
        // Replies are taken from the front only while more than one remains, so the last one is
        // kept. With none set, value(0) gives a default Reply: 200 with an empty body.
        const Reply reply = m_replies.size() > 1 ? m_replies.takeFirst() : m_replies.value(0);
        if (reply.silent)
            continue;
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                      " Scripted\r\n"
                      "Content-Type: application/json\r\n" +
                      m_extraHeaders + "Content-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\n\r\n" + reply.body);
    }
}
