#pragma once

#include <functional>
#include <memory>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <vector>

class QTcpSocket;

// Requests sent over and over from many loopback addresses, one connection each, each sent as soon
// as the one before it is answered: an attacker's flood that goes on while the test makes its own
// requests (the in-process service answers whenever the event loop turns). Stops when destroyed.
class RequestFlood : public QObject
{
public:
    struct Request
    {
        QString label; // the test's name for the kind of request
        QString action;
        QJsonObject data;
    };
    struct Answer
    {
        int index = 0; // of the address
        QString label;
        QString outcome;     // "ok" (a token, or true), else the error's code
        qint64 sentAtMs = 0; // since the flood started
        qint64 tookMs = 0;
    };
    // The n-th request of the address at index (from 0).
    using NextRequest = std::function<Request(int index, int n)>;

    RequestFlood(const QUrl &service, const QList<QHostAddress> &from, NextRequest next);
    ~RequestFlood() override;

    void stop();
    const QList<Answer> &answers() const { return m_answers; }
    // The answers of label whose outcome is outcome.
    QList<Answer> answers(const QString &label, const QString &outcome) const;

private:
    struct Sender;

    void connectSender(Sender &sender);
    void sendNext(Sender &sender);
    void read(Sender &sender);

    QUrl m_service;
    NextRequest m_next;
    QElapsedTimer m_clock;
    bool m_stopped = false;
    std::vector<std::unique_ptr<Sender>> m_senders;
    QList<Answer> m_answers;
};

// The median of the answers' times, in milliseconds (0 for none).
qint64 medianMs(const QList<RequestFlood::Answer> &answers);

// count loopback addresses to flood from, 127.x.y.1 onwards, one run of them for each subnet (x.y
// its two bytes), so that floods of other subnets come from other addresses.
QList<QHostAddress> loopbackAddresses(int count, int subnet);
