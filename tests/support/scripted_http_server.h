#pragma once

#include "request_recorder.h"

#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A loopback HTTP server that answers with the replies the test set, in order, for the reply shapes
// the real service never sends; the last reply answers every further request. It keeps the requests
// it received.
class ScriptedHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        bool silent = false; // take the request and never answer
    };

    explicit ScriptedHttpServer(QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    QUrl url() const;
    void setReply(const Reply &reply) { m_replies = {reply}; }
    void setReplies(const QList<Reply> &replies) { m_replies = replies; }
    // An extra header sent with every reply.
    void setHeader(const QByteArray &name, const QByteArray &value)
    {
        m_extraHeaders += name + ": " + value + "\r\n";
    }
    const QList<RecordedRequest> &requests() const { return m_requests; }

private:
    void onData(QTcpSocket *socket, QByteArray &buffer);

    QTcpServer m_listener;
    QList<Reply> m_replies;
    QByteArray m_extraHeaders;
    QList<RecordedRequest> m_requests;
};
