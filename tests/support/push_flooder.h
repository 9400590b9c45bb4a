#pragma once

#include <atomic>
#include <limits>
#include <QByteArray>
#include <QList>
#include <thread>
#include <vector>

// Push sockets that send one text frame over and over without reading anything, each on a thread
// of its own with a plain blocking socket, so that the service (on the caller's thread) meets them
// as it would meet other machines. Each socket upgrades and signs in with its token at once; the
// caller turns the event loop until the service counts them, then start()s the flood.
//
//   PushFlooder flood(port, {token, token}, "ping");
//   … turn the event loop until the hub counts both …
//   flood.start();  … flood.stop();
class PushFlooder
{
public:
    // A masked client text frame (the mask is all zeroes: the payload goes as it is).
    static QByteArray clientText(const QByteArray &payload);

    // perSocket frames at most from each socket (then it waits for stop(), still open).
    PushFlooder(quint16 port, const QList<QByteArray> &tokens, const QByteArray &payload,
                qint64 perSocket = std::numeric_limits<qint64>::max());
    ~PushFlooder() { stop(); }

    // How many sockets have signed in (sent their token) or failed to.
    int ready() const { return m_ready; }
    void start() { m_go = true; }
    // Ends the flood and closes the sockets; returns once every thread has ended.
    void stop();
    qint64 frames() const { return m_frames; }
    // How many sockets have sent all their frames or found their connection closed.
    int finished() const { return m_finished; }

private:
    void run(quint16 port, QByteArray token, QByteArray payload, qint64 perSocket);

    std::atomic<int> m_ready = 0;
    std::atomic<int> m_finished = 0;
    std::atomic<bool> m_go = false;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_frames = 0;
    std::vector<std::thread> m_threads;
};
