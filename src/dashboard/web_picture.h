#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// A picture given by its address (an avatar's "image", the company logo): loaded through the image
// cache when the address begins with "http://" or "https://"; null while it loads, after a failure
// and for any other address.
class WebPicture : public QObject
{
    Q_OBJECT
public:
    enum class State { none, loading, ready, failed };

    explicit WebPicture(QObject *parent = nullptr);

    // Loads the picture of `address` unless it is the one already held; `changed` follows each step.
    void setAddress(const QString &address);
    const QString &address() const { return m_address; }
    const QImage &image() const { return m_image; }
    State state() const { return m_state; }

Q_SIGNALS:
    void changed();

private:
    bool m_known = false; // whether an address was set
    QString m_address;
    QImage m_image;
    State m_state = State::none;
};
