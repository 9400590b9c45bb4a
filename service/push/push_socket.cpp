/*
 * Speaks the server side of WebSocket over one TCP connection. It gathers the HTTP upgrade request
 * and answers 101 or an error status, then parses masked client frames, joins fragments and emits
 * whole messages. Frames to send queue in m_out as header and payload pieces, and pump() hands
 * them to the connection, emitting messageSent as each numbered message leaves. Reading is paced:
 * m_pace may make a frame wait, and at most FramesPerTurn frames are taken per turn, both resumed
 * through the single-shot m_resume. After close(), input is dropped and the connection ends once
 * the queue drains or the grace timer fires.
 */
#include "push/push_socket.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QtEndian>
#include <QTimer>

namespace {

// The client's key is appended to this and hashed with SHA-1 to form Sec-WebSocket-Accept.
constexpr char AcceptSalt[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// Control frames carry at most 125 payload bytes, so a close reason keeps 123 after its two-byte
// code.
constexpr int MaxControlPayload = 125;
// How much of the queue waits in the connection's own buffer at most (it copies what it is given).
constexpr qint64 HandedOverBytes = 64 * 1024;

bool hasToken(const QByteArray &header, QByteArrayView token)
{
    // Connection may list several tokens, such as "keep-alive, Upgrade"; each is compared trimmed
    // and without regard to case.
    for (const QByteArray &part : header.split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The codes a peer may send in a close frame (RFC 6455 7.4 and the IANA registry).
bool isValidCloseCode(int code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

} // namespace

bool PushSocket::isPushRequest(const QByteArray &start)
{
    // Only the request line's start is matched, so "/ws" with or without a query passes and "/wsx"
    // does not.
    return start.startsWith("GET /ws ") || start.startsWith("GET /ws?");
}

PushSocket::PushSocket(QTcpSocket *socket, qint64 maxMessageBytes, std::chrono::milliseconds closeGrace)
    : m_socket(socket), m_maxMessageBytes(maxMessageBytes), m_closeGrace(closeGrace)
{
    m_heard.start();
    // A bounded read buffer leaves further bytes in the kernel, so TCP itself slows a peer that
    // sends faster than its frames are read.
    socket->setReadBufferSize(ReadBufferBytes);
    m_resume.setSingleShot(true);
    connect(&m_resume, &QTimer::timeout, this, &PushSocket::onReadyRead);
    connect(socket, &QTcpSocket::readyRead, this, &PushSocket::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &PushSocket::pump);
    // Once disconnected nothing queued can still leave, so the queue and its counts are emptied
    // and bytesToWrite() reports only what the connection holds.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        m_out.clear();
        m_queued = 0;
        m_frames = 0;
        emit disconnected();
    });
    // Bytes already buffered raise no further readyRead, so they are read on the next turn of the
    // event loop.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &PushSocket::onReadyRead, Qt::QueuedConnection);
}

PushSocket::~PushSocket()
{
    if (m_socket) {
        // Disconnecting first keeps the signals abort() raises from reaching an object being
        // destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool PushSocket::takeHandshake()
{
    // onReadyRead never gathers more than MaxHandshakeBytes + 1 bytes, so a request still without
    // its blank line past that size is refused.
    const qsizetype end = m_in.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_in.size() > MaxHandshakeBytes)
            refuse("431 Request Header Fields Too Large");
        return false;
    }
    const QList<QByteArray> lines = m_in.left(end).split('\n');
    // Bytes after the blank line stay in m_in, because they may already be the first frames.
    m_in.remove(0, end + 4);
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        // Repeated headers are joined with ", ", so a Connection header split over several lines
        // still yields its "upgrade" token.
        QByteArray &value = headers[lines[i].left(colon).trimmed().toLower()];
        value += (value.isEmpty() ? "" : ", ") + lines[i].mid(colon + 1).trimmed();
    }
    const QByteArray key = headers.value("sec-websocket-key");
    // The key must decode to 16 bytes; any missing or wrong header gets 400, and the connection
    // closes.
    if (requestLine.size() != 3 || requestLine[2] != "HTTP/1.1" ||
        !hasToken(headers.value("connection"), "upgrade") ||
        headers.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0 ||
        headers.value("sec-websocket-version") != "13" || QByteArray::fromBase64(key).size() != 16) {
        refuse("400 Bad Request");
        return false;
    }
    m_url = QUrl(QString::fromLatin1(requestLine[1]));
    const QByteArray accept = QCryptographicHash::hash(key + AcceptSalt, QCryptographicHash::Sha1).toBase64();
    m_socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Accept: " +
                    accept + "\r\n\r\n");
    m_upgraded = true;
    m_heard.start();
    emit heard();
    return true;
}

void PushSocket::refuse(QByteArrayView status)
{
    m_socket->write("HTTP/1.1 " + status.toByteArray() +
                    "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Marking the close as sent makes onReadyRead drop whatever arrives after the refusal.
    m_closeSent = true;
    m_in.clear();
    m_inRead = 0;
    m_socket->disconnectFromHost();
}

bool PushSocket::sendTextMessage(const QByteArray &utf8, quint64 message)
{
    // Nothing is sent before the upgrade or after a close; false tells the caller the message went
    // nowhere.
    if (!m_socket || !m_upgraded || m_closeSent)
        return false;
    sendFrame(Text, utf8, message);
    return true;
}

void PushSocket::close(int code, const QString &reason)
{
    if (!m_socket)
        return;
    if (!m_upgraded) {
        // Before the upgrade there is no frame to close with, so the connection is dropped at
        // once.
        m_closeSent = true;
        m_socket->abort();
        return;
    }
    if (!m_closeSent) {
        QByteArray payload(2, Qt::Uninitialized);
        qToBigEndian(quint16(code), payload.data());
        payload += reason.toUtf8().left(MaxControlPayload - 2);
        sendFrame(Close, payload);
        m_closeSent = true;
        // A peer that takes nothing would hold the connection open for ever waiting for our bytes.
        QTimer::singleShot(m_closeGrace, m_socket, [socket = m_socket] { socket->abort(); });
    }
    // Unread input is dropped, since no further frames are taken after a close.
    m_in.clear();
    m_inRead = 0;
    // The connection closes once the close frame, behind what waits, has been handed over.
    m_disconnectWhenSent = true;
    pump();
}

void PushSocket::abort()
{
    if (m_socket)
        m_socket->abort();
}

qint64 PushSocket::bytesToWrite() const
{
    // Each queued frame weighs FrameCostBytes beside its bytes. Three queued 10-byte frames count
    // 30 + 3 × FrameCostBytes, plus whatever the connection itself holds.
    return m_queued + m_frames * FrameCostBytes + (m_socket ? m_socket->bytesToWrite() : 0);
}

void PushSocket::pump()
{
    if (!m_socket)
        return;
    // A 100 KiB payload with 10 KiB waiting in the connection has 64 KiB written. The connection
    // then holds 74 KiB, so the rest waits for bytesWritten, and a large payload is copied in
    // slices as the peer reads.
    while (!m_out.isEmpty() && m_socket->bytesToWrite() < HandedOverBytes) {
        const QByteArray &front = m_out.first().bytes;
        const qint64 piece = std::min<qint64>(front.size() - m_outOffset, HandedOverBytes);
        m_socket->write(front.constData() + m_outOffset, piece);
        m_outOffset += piece;
        m_queued -= piece;
        if (m_outOffset == front.size()) {
            const Piece sent = m_out.takeFirst();
            m_outOffset = 0;
            // A header followed by a payload is queued with endsFrame false, so a frame is counted
            // off only when its last piece leaves.
            m_frames -= sent.endsFrame ? 1 : 0;
            // Number 0 marks pieces not tracked, such as the control frames sent here.
            if (sent.message)
                emit messageSent(sent.message);
        }
    }
    // The connection closes only once everything queued, the close frame last, has been handed
    // over.
    if (m_out.isEmpty() && m_disconnectWhenSent)
        m_socket->disconnectFromHost();
}

void PushSocket::onReadyRead()
{
    if (!m_socket)
        return;
    if (m_closeSent) {
        // Bytes arriving after a close are drained and discarded instead of piling up in the
        // connection.
        m_socket->readAll(); // nothing more is read after a close
        return;
    }
    if (!m_upgraded) {
        // Reading at most one byte past MaxHandshakeBytes lets takeHandshake tell an oversized
        // request apart.
        m_in += m_socket->read(MaxHandshakeBytes + 1 - m_in.size());
        if (!takeHandshake())
            return;
    }
    // While m_resume runs, frames wait; its timeout calls onReadyRead again.
    if (m_resume.isActive())
        return; // the frames wait for their turn
    int taken = 0;
    while (!m_closeSent && !m_resume.isActive()) {
        if (takeFrame()) {
            // After FramesPerTurn frames, a zero-length timer yields the event loop to other
            // sockets before reading on.
            if (++taken == FramesPerTurn)
                m_resume.start(0);
        } else if (m_closeSent || m_resume.isActive() || !readMore()) {
            break;
        }
    }
    // The frames read leave the buffer at once, not one by one.
    m_in.remove(0, m_inRead);
    m_inRead = 0;
}

bool PushSocket::readMore()
{
    // Consumed bytes go first, so m_in starts at the frame still being parsed.
    m_in.remove(0, m_inRead);
    m_inRead = 0;
    // Reads what the current frame still needs or what refills the buffer, whichever is more. For
    // a 200 KiB frame with 10 KiB in hand and a smaller buffer, the remaining 190 KiB come in one
    // read.
    const qint64 wanted = std::max<qint64>(m_inWanted - m_in.size(), ReadBufferBytes - m_in.size());
    if (wanted <= 0 || m_socket->bytesAvailable() == 0)
        return false;
    m_in += m_socket->read(wanted);
    return true;
}

bool PushSocket::takeFrame()
{
    const qsizetype available = m_in.size() - m_inRead;
    // m_inWanted grows as the header reveals more, telling readMore how much a partial frame still
    // lacks.
    m_inWanted = 2;
    if (available < 2)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(m_in.constData()) + m_inRead;
    const bool final = bytes[0] & 0x80;
    const quint8 opCode = bytes[0] & 0x0F;
    const bool masked = bytes[1] & 0x80;
    const bool control = opCode & 0x08;
    // Client frames must be masked and use no reserved bits or opcodes; anything else closes with
    // a protocol error.
    if ((bytes[0] & 0x70) || !masked || (opCode > Binary && opCode < Close) || opCode > Pong) {
        close(ProtocolErrorCode, QStringLiteral("protocol error"));
        return false;
    }
    quint64 length = bytes[1] & 0x7F;
    qsizetype header = 2;
    if (length == 126) {
        m_inWanted = 4;
        if (available < 4)
            return false;
        length = qFromBigEndian<quint16>(bytes + 2);
        header = 4;
    } else if (length == 127) {
        m_inWanted = 10;
        if (available < 10)
            return false;
        length = qFromBigEndian<quint64>(bytes + 2);
        header = 10;
    }
    // Control frames may not be fragmented and carry at most 125 bytes.
    if (control && (!final || length > MaxControlPayload)) {
        close(ProtocolErrorCode, QStringLiteral("protocol error"));
        return false;
    }
    // The first test also catches a 64-bit length so large that adding the message gathered so far
    // would overflow.
    if (!control && (length > quint64(m_maxMessageBytes) ||
                     length + quint64(m_message.size()) > quint64(m_maxMessageBytes))) {
        close(TooBigCode, QStringLiteral("message too big"));
        return false;
    }
    // Header, 4-byte mask and payload: a 300-byte payload takes a 4-byte header, so the frame is
    // 308 bytes.
    const qsizetype total = header + 4 + qsizetype(length);
    m_inWanted = total;
    if (available < total)
        return false;
    // The pace is asked only once the whole frame is in hand. A frame made to wait therefore does
    // not reset the idle clock, and m_resume retries it later.
    if (const qint64 wait = m_pace ? m_pace(qint64(length)) : 0; wait > 0) {
        m_resume.start(std::chrono::milliseconds(wait));
        return false;
    }
    m_heard.start();
    emit heard();

    const uchar *mask = bytes + header;
    const uchar *in = mask + 4;
    QByteArray payload(qsizetype(length), Qt::Uninitialized);
    char *out = payload.data();
    // Each byte is unmasked with the mask byte at its index modulo 4.
    for (qsizetype i = 0; i < payload.size(); ++i)
        out[i] = char(in[i] ^ mask[i % 4]);
    m_inRead += total;
    onFrame(opCode, final, payload);
    return true;
}

void PushSocket::onFrame(quint8 opCode, bool final, const QByteArray &payload)
{
    switch (opCode) {
    case Ping:
        // A pong may answer the latest of several pings, so one that would queue up is left out.
        if (bytesToWrite() < MaxUnsentForPong)
            sendFrame(Pong, payload);
        return;
    case Pong:
        return;
    case Close: {
        // Echo the peer's code (a close without one is answered with "normal").
        const int code = payload.size() >= 2 ? qFromBigEndian<quint16>(payload.constData()) : 1000;
        // A one-byte payload or a code peers may not send is a protocol error; otherwise the
        // peer's code is echoed.
        if (payload.size() == 1 || !isValidCloseCode(code))
            close(ProtocolErrorCode, QStringLiteral("protocol error"));
        else
            close(code, QString());
        return;
    }
    case Continuation:
        // A continuation needs a message already begun by a Text or Binary frame, and a new
        // message may not start before the previous one ends.
        if (!m_messageOpCode) {
            close(ProtocolErrorCode, QStringLiteral("protocol error"));
            return;
        }
        m_message += payload;
        break;
    default: // Text or Binary
        if (m_messageOpCode) {
            close(ProtocolErrorCode, QStringLiteral("protocol error"));
            return;
        }
        m_messageOpCode = opCode;
        m_message = payload;
        break;
    }
    if (final) {
        // The partial-message state is reset before delivering, so a handler that closes or reads
        // further finds no message half-built.
        const quint8 messageOpCode = std::exchange(m_messageOpCode, 0);
        deliver(messageOpCode, std::exchange(m_message, {}));
    }
}

void PushSocket::deliver(quint8 opCode, const QByteArray &message)
{
    // Binary messages are not decoded; only their arrival is reported.
    if (opCode == Binary) {
        emit binaryMessageReceived();
        return;
    }
    // The whole message is decoded at once, so invalid or truncated UTF-8 anywhere in it closes
    // the connection.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(message);
    if (decoder.hasError()) {
        close(InvalidTextCode, QStringLiteral("invalid text"));
        return;
    }
    emit textMessageReceived(text);
}

void PushSocket::sendFrame(quint8 opCode, const QByteArray &payload, quint64 message)
{
    // Once the connection is to end after its queue, nothing more is queued behind the close
    // frame.
    if (!m_socket || m_disconnectWhenSent)
        return;
    QByteArray header;
    header += char(0x80 | opCode);
    // Server frames are unmasked. The length takes one byte below 126, the marker 126 and 16 bits
    // up to 65535, and otherwise 127 and 64 bits, so a 300-byte payload gets a 4-byte header.
    if (payload.size() < 126) {
        header += char(payload.size());
    } else if (payload.size() <= 0xFFFF) {
        header += char(126);
        header.resize(4);
        qToBigEndian(quint16(payload.size()), header.data() + 2);
    } else {
        header += char(127);
        header.resize(10);
        qToBigEndian(quint64(payload.size()), header.data() + 2);
    }
    m_queued += header.size() + payload.size();
    ++m_frames;
    // The payload itself is shared with whoever else sends it.
    if (payload.isEmpty()) {
        m_out.append({header, message});
    } else {
        m_out.append({header, 0, false});
        m_out.append({payload, message});
    }
    pump();
}
