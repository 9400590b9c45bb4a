#pragma once

#include <chrono>
#include <functional>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// The service's end of one WebSocket connection (RFC 6455). It is given the connection before
// anything has been read from it, reads the upgrade request and answers it (101, or 404 for
// another path than "/ws", 400 for a request that is no WebSocket handshake, and closes), and then
// reads the frames itself so that it can hold clients to the protocol: an
// unmasked frame, set reserved bits, an unknown opcode or a broken fragment sequence close the
// connection with 1002, a message above the size limit with 1009, text that is not UTF-8 with
// 1007. Pings are answered while little waits to be sent, a close is echoed (an invalid close code
// is answered with 1002). It sends unmasked text frames, as a server must. A connection closed by
// close() that has not ended closeGrace later (its peer takes nothing) is cut off.
//
// Its peer's frames are read a few at a time, as the pace given allows (see PushIntake): the
// connection's own buffer holds ReadBufferBytes at most, and only as much more as the frame under
// way needs, so a peer that sends faster than it may finds the connection taking no more.
//
// What waits to be sent is kept as the messages given, not copied: one message sent to many
// sockets is held once however far behind they are, and only a little of it at a time is handed
// to the connection. All of it goes when the socket does. A message given with a number is
// reported by messageSent once it has been handed over whole, so that its sender knows who still
// holds it.
class PushSocket : public QObject
{
    Q_OBJECT

public:
    static constexpr int ProtocolErrorCode = 1002;
    static constexpr int InvalidTextCode = 1007;
    static constexpr int TooBigCode = 1009;

    static constexpr qsizetype MaxHandshakeBytes = 8 * 1024;
    static constexpr qint64 RequestStartBytes = 8; // "GET /ws " or "GET /ws?"
    // Pings are left unanswered while this much waits to be sent (a peer may ping without reading).
    static constexpr qint64 MaxUnsentForPong = 64 * 1024;
    // What a frame waiting to be sent costs beside its payload: its header and places in the queue
    // here, and its sender's note of it (a small frame measured about 250 bytes in all). Counted in
    // bytesToWrite(), so that many small frames are bounded by what they hold, not by their text.
    static constexpr qint64 FrameCostBytes = 256;
    // What the connection reads ahead of the frames taken.
    static constexpr qint64 ReadBufferBytes = 64 * 1024;
    // Frames taken in one turn of the event loop at most; the rest wait for the next.
    static constexpr int FramesPerTurn = 32;
    // The milliseconds to wait before a frame of payloadBytes may be taken; 0 takes it now.
    using Pace = std::function<qint64(qint64 payloadBytes)>;

    // Whether a connection whose first bytes are start is a push connection (a request for
    // "/ws"), which nobody but a PushSocket may read; needs at least as many bytes as the request
    // line's method and path (RequestStartBytes).
    static bool isPushRequest(const QByteArray &start);
    // Reads socket from now on; nobody else may. The socket's owner deletes it once disconnected.
    PushSocket(QTcpSocket *socket, qint64 maxMessageBytes, std::chrono::milliseconds closeGrace);
    ~PushSocket() override;

    QUrl requestUrl() const { return m_url; }
    // Queues a text message; false when the socket sends nothing any more (closed or not upgraded).
    bool sendTextMessage(const QByteArray &utf8, quint64 message = 0);
    // Sends a close frame (once) and closes the connection after what is queued has been sent.
    void close(int code, const QString &reason);
    void abort();
    // What waits to be sent, in bytes of memory: the frames' bytes and FrameCostBytes for each.
    qint64 bytesToWrite() const;
    // How long since the peer last sent a whole frame (or, before that, since the connection came).
    qint64 quietMs() const { return m_heard.elapsed(); }
    // Marks the socket as signed in (its owner accepted its token); it stays so until it closes.
    void setSignedIn() { m_signedIn = true; }
    bool isSignedIn() const { return m_signedIn && !m_closeSent && m_socket; }
    void setPace(Pace pace) { m_pace = std::move(pace); }

signals:
    void textMessageReceived(const QString &message);
    void binaryMessageReceived();
    // A whole frame or the upgrade request came in.
    void heard();
    void disconnected();
    // The message of that number (see sendTextMessage) has been handed to the connection whole.
    void messageSent(quint64 message);

private:
    enum OpCode : quint8 {
        Continuation = 0x0,
        Text = 0x1,
        Binary = 0x2,
        Close = 0x8,
        Ping = 0x9,
        Pong = 0xA
    };

    void onReadyRead();
    // Reads more of the connection into m_in: what the frame under way needs, or ReadBufferBytes.
    // False when nothing more has come.
    bool readMore();
    // Reads the upgrade request from the front of m_in and answers it; false while it is not
    // complete or when the connection has been refused.
    bool takeHandshake();
    void refuse(QByteArrayView status);
    // Reads one whole frame from m_in at m_inRead; false when more bytes are needed or the
    // connection has been closed for a fault.
    bool takeFrame();
    void onFrame(quint8 opCode, bool final, const QByteArray &payload);
    void deliver(quint8 opCode, const QByteArray &message);
    void sendFrame(quint8 opCode, const QByteArray &payload, quint64 message = 0);
    // Hands queued bytes to the connection while little of them waits there.
    void pump();

    QPointer<QTcpSocket> m_socket;
    bool m_upgraded = false;
    QUrl m_url;
    qint64 m_maxMessageBytes;
    std::chrono::milliseconds m_closeGrace;
    QByteArray m_in;
    qsizetype m_inRead = 0;   // the bytes of m_in taken by the frames read so far
    qsizetype m_inWanted = 2; // the bytes from m_inRead that the frame under way needs
    Pace m_pace;
    QTimer m_resume;            // reads on once the pace allows, or in the next turn
    QByteArray m_message;       // the fragments of a message under way
    quint8 m_messageOpCode = 0; // Text or Binary while a message is under way
    bool m_closeSent = false;
    bool m_disconnectWhenSent = false;
    bool m_signedIn = false;
    struct Piece
    {
        QByteArray bytes;
        quint64 message = 0; // the number of the message it ends, if any
        bool endsFrame = true;
    };

    QList<Piece> m_out;        // frame headers and payloads, in order
    qsizetype m_outOffset = 0; // of m_out's first piece, already handed over
    qint64 m_queued = 0;       // bytes of m_out not handed over yet
    qint64 m_frames = 0;       // frames of m_out not handed over whole yet
    QElapsedTimer m_heard;
};
