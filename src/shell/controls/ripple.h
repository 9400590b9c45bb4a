#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <optional>

class QPainter;
class QRectF;

// The ring animation that marks list rows changed by a push. Rows are drawn by delegates, so the
// ripple keeps one animation state per record id and asks for a repaint of that row only: each
// update of a highlighted row (re)starts a 300 ms wait, after which its rings run for 350 ms.
class Ripple : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDelayMs = 300;
    static constexpr int kDurationMs = 350;
    static constexpr qreal kMaxRadius = 350;

    explicit Ripple(QObject *parent = nullptr);

    // Called with each update of a row; a highlighted one schedules its run anew.
    void update(const QString &id, bool highlight);
    // Forgets a row that is no longer shown: its pending start is cancelled.
    void forget(const QString &id);

    bool isPending(const QString &id) const;
    // The running animation's value (0 to 1) of a row; nothing while none runs.
    std::optional<qreal> progress(const QString &id) const;

    // Paints the row's rings behind its content, clipped to `row`.
    void paint(QPainter &painter, const QRectF &row, const QString &id) const;

signals:
    void started(const QString &id);
    void repaintRow(const QString &id);

private:
    struct Row
    {
        bool highlight = false;
        QTimer *pending = nullptr;
        std::optional<QElapsedTimer> running;
    };

    void start(const QString &id);
    void tick();

    QHash<QString, Row> m_rows;
    QTimer m_frames;
};
