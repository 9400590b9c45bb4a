/*
 * Shows upload progress as a fixed-width card driven by three observables: total bytes, sent bytes
 * and the file name. Any change to those, to the language or to the theme re-runs sync(). sync()
 * picks one of three states from the two counts, and the ring, spinner and labels follow that
 * state. The ring is a local class that only paints a clamped fraction. The card's own paintEvent
 * draws the rounded frame behind the row that holds the indicator and the two labels.
 */
#include "documents/upload_progress_card.h"

#include "shell/controls/progress_spinner.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

// A determinate circular indicator: a faint track and an arc for the share done.
class ProgressRing : public QWidget
{
public:
    // This size is shared. The indicator holder is kSize square, and the spinner is kSize - 6
    // placed at (3, 3), so it sits in the same 3-pixel inset that the ring paints in.
    static constexpr int kSize = 36;

    explicit ProgressRing(QWidget *parent) : QWidget(parent) { setFixedSize(kSize, kSize); }

    void setValue(double value)
    {
        // Clamped so that a sent count above the total, or below zero, still draws between no arc
        // and a full circle. For example, 1.3 becomes 1.0.
        m_value = qBound(0.0, value, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 4-pixel pen is centred on the box edge, so 2 pixels spill outward. With a 3-pixel
        // inset, the stroke still ends 1 pixel inside the widget.
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        QColor track = Theme::scheme().primary;
        track.setAlphaF(0.2);
        painter.setPen(QPen(track, 4));
        painter.drawEllipse(box);
        painter.setPen(QPen(Theme::scheme().primary, 4, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree. The arc starts at 12 o'clock (90 * 16), and
        // a negative span runs clockwise. At a value of 0.25 the span is -1440, a quarter turn.
        painter.drawArc(box, 90 * 16, -int(m_value * 360 * 16));
    }

private:
    double m_value = 0;
};

// The three observables are held by reference and read again on every sync, so they must stay
// alive as long as the card does.
UploadProgressCard::UploadProgressCard(Observable<qint64> &total, Observable<qint64> &sent,
                                       Observable<QString> &name, QWidget *parent)
    : QFrame(parent), m_total(total), m_sent(sent), m_name(name), m_ring(new ProgressRing(this)),
      m_spinner(new ProgressSpinner(ProgressRing::kSize - 6, 4, Theme::scheme().primary, this)),
      m_title(new QLabel(this)), m_subtitle(new QLabel(this))
{
    setObjectName(QStringLiteral("uploadProgressCard"));
    setFixedWidth(kWidth);
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    QFont subtitleFont = m_subtitle->font();
    subtitleFont.setPixelSize(13);
    m_subtitle->setFont(subtitleFont);

    auto *indicator = new QWidget(this);
    indicator->setFixedSize(ProgressRing::kSize, ProgressRing::kSize);
    // The ring and the spinner share one fixed-size holder, so the layout sees a single 36-pixel
    // item while the two overlap exactly. sync() keeps only one of them visible.
    m_ring->setParent(indicator);
    m_spinner->setParent(indicator);
    m_spinner->move(3, 3);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    row->addWidget(indicator);
    row->addLayout(texts, 1);

    // Every source of change runs the same full sync, so the state, the texts and the colours are
    // always recomputed together.
    total.listen(this, [this] { sync(); });
    sent.listen(this, [this] { sync(); });
    name.listen(this, [this] { sync(); });
    lang().listen(this, [this] { sync(); });
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        // The spinner's colour was fixed when it was built, so it has to be repainted in the new
        // primary colour here.
        m_spinner->setColor(Theme::scheme().primary);
        sync();
    });
    // Runs once at construction so the card starts hidden or filled according to the current
    // values, before any change arrives.
    sync();
}

QString UploadProgressCard::title() const
{
    return m_title->text();
}

QString UploadProgressCard::subtitle() const
{
    return m_subtitle->text();
}

void UploadProgressCard::sync()
{
    const qint64 total = m_total.value();
    const qint64 sent = m_sent.value();
    // For example, a total of 0 is hidden. A total of 1000 with 400 sent is sending. A total of
    // 1000 with 1000 sent is processing. A sent count above the total also counts as sending.
    m_shows = total < 1 ? Shows::hidden : sent != total ? Shows::sending : Shows::processing;
    setVisible(m_shows != Shows::hidden);
    if (m_shows == Shows::hidden)
        return;
    const AppLocale locale;
    const bool sending = m_shows == Shows::sending;
    m_ring->setVisible(sending);
    m_spinner->setVisible(!sending);
    // Reached only with a total of at least 1, so the division is defined. While processing the
    // ratio is 1, but the ring is hidden then.
    m_ring->setValue(double(sent) / double(total));
    m_title->setText(sending ? locale.getLang(QStringLiteral("Karşıya Yükleniyor..."), QStringLiteral("L263"))
                             : locale.getLang(QStringLiteral("İşleniyor..."), QStringLiteral("L256")));
    m_subtitle->setText(m_name.value());
    // The label colours are set again on every sync so that a theme change reaches the texts, not
    // only the painted frame.
    QPalette textColours = m_title->palette();
    textColours.setColor(QPalette::WindowText, Theme::scheme().onSurface);
    m_title->setPalette(textColours);
    textColours.setColor(QPalette::WindowText, Theme::scheme().onSurfaceVariant);
    m_subtitle->setPalette(textColours);
}

void UploadProgressCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::scheme().outlineVariant, 1));
    painter.setBrush(Theme::scheme().surfaceContainerHigh);
    // Insetting by half a pixel puts the 1-pixel outline on whole pixels, so it is neither blurred
    // nor clipped at the widget edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
