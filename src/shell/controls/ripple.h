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
// Every ripple of the program runs on one frame clock, so that rings running at the same time (the
// cards a push changes) are repainted in one pass per frame.
class Ripple : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDelayMs = 300;
    static constexpr int kDurationMs = 350;
    static constexpr qreal kMaxRadius = 350;

    explicit Ripple(QObject *parent = nullptr);
    ~Ripple() override;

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

    friend class RippleClock;
    void start(const QString &id);
    void tick();

    QHash<QString, Row> m_rows;
    bool m_ticking = false; // whether the frame clock ticks for this ripple
};
