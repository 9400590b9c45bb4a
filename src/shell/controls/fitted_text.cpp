/*
 * Caches text widths and right-elided strings for each painting thread, in two hashes keyed by
 * font, width and text, and uses them to fit one line into a box. drawFittedText first shrinks the
 * pixel size one step at a time against the cached width, then elides what still overflows. The
 * caches are emptied wholesale when they reach kRemembered entries, or when the application
 * reports a font database change to the GUI thread.
 */
#include "shell/controls/fitted_text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QThread>

namespace {

constexpr int kMinPixelSize = 12;
// The most measures remembered; past it they are all forgotten (a few screens' worth of rows).
constexpr qsizetype kRemembered = 4096;

// The measures of one thread's painting (the user interface's, and any that renders documents).
class Measures
{
public:
    int advance(const QFont &font, const QString &text)
    {
        // −1 fills the width slot for advances.
        const QString key = keyOf(font, text, -1);
        if (const auto found = m_advances.constFind(key); found != m_advances.cend())
            return *found;
        const int advance = QFontMetrics(font).horizontalAdvance(text);
        remember(m_advances, key, advance);
        return advance;
    }

    QString elided(const QFont &font, const QString &text, int width)
    {
        const QString key = keyOf(font, text, width);
        if (const auto found = m_elided.constFind(key); found != m_elided.cend())
            return *found;
        const QString elided = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
        remember(m_elided, key, elided);
        return elided;
    }

private:
    QString keyOf(const QFont &font, const QString &text, int width)
    {
        forgetOnFontChange();
        // The 0x1f separators keep the font key, the width and the text apart, so digits at the
        // end of one part cannot run into the next.
        return font.key() + QChar(0x1f) + QString::number(width) + QChar(0x1f) + text;
    }

    template<typename Value>
    static void remember(QHash<QString, Value> &measures, const QString &key, const Value &value)
    {
        // Emptying everything at the limit keeps each hash at most 4096 entries without tracking
        // which entries are old.
        if (measures.size() >= kRemembered)
            measures.clear();
        measures.insert(key, value);
    }

    // A font added to or taken from the application may change how a family's texts measure.
    void forgetOnFontChange()
    {
        // Connects once, and only for the GUI thread's measures; other threads' caches are never
        // cleared by font changes.
        if (m_watching || !qGuiApp || QThread::currentThread() != qGuiApp->thread())
            return;
        m_watching = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [this] {
            m_advances.clear();
            m_elided.clear();
        });
    }

    QHash<QString, int> m_advances;
    QHash<QString, QString> m_elided;
    bool m_watching = false;
};

Measures &measures()
{
    // thread_local gives each thread its own hashes, so threads never share them.
    thread_local Measures own;
    return own;
}

} // namespace

int textAdvance(const QFont &font, const QString &text)
{
    return measures().advance(font, text);
}

QString elidedText(const QFont &font, const QString &text, int width)
{
    return measures().elided(font, text, width);
}

void drawFittedText(QPainter &painter, const QRect &box, QFont font, const QString &text, Qt::Alignment align)
{
    // Shrinks by one pixel while the text is wider than the box and stops at 12. A font set in
    // points has pixelSize −1 and is never shrunk.
    while (font.pixelSize() > kMinPixelSize && textAdvance(font, text) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    // AlignVCenter and TextSingleLine are always added, and elision uses the final, possibly
    // shrunk font.
    painter.drawText(box, int(align | Qt::AlignVCenter | Qt::TextSingleLine),
                     elidedText(font, text, box.width()));
}
