#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>

class QNetworkReply;

// A short question to the service that tells nobody of its failure: whether the service answers at
// all. It asks for the public version record ("kv.public"), which needs no sign-in and reads nothing
// of a company. One question at a time; one unanswered after kTimeout counts as no answer.
class ServiceProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTimeout{1500};

    explicit ServiceProbe(QObject *parent = nullptr);
    ~ServiceProbe() override;

    // Asks, unless a question is under way.
    void ask();
    // Drops the question under way.
    void cancel();

Q_SIGNALS:
    // The service has answered.
    void answered();
    // The question found nobody, only a gateway's error status, or no answer within kTimeout.
    void unanswered();

private:
    QPointer<QNetworkReply> m_reply;
};
