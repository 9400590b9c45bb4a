/*
 * Builds a dashboard summary card from a kind: a header with icon, title and currency picker, a
 * tinted strip with the total, and the active and passive boxes. The card's state holds the
 * currency, the figures and the highlight flag, and the card listens to each to rewrite its texts
 * or start the ripple. Because the ripple repaints the card many times a second, the card's tint,
 * the strip and the text lines are drawn into cached pixmaps. Each is redrawn only when its size,
 * pixel ratio, colour or text changes.
 */
#include "dashboard/summary_card.h"

#include "dashboard/currency_code_picker.h"
#include "dashboard/summary_card_state.h"
#include "dashboard/summary_kind.h"
#include "dashboard/summary_stat_box.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <cmath>

namespace {

// The single id under which this card's ripple is updated, queried and painted.
const QString kRippleId = QStringLiteral("card");

// The total strip: a rounded tint of the card's colour behind its row, drawn once per size into a
// picture (the highlight rings repaint it many times a second).
class TintStrip : public QWidget
{
public:
    TintStrip(QColor colour, QWidget *parent) : QWidget(parent), m_colour(std::move(colour)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        // Redrawn only when the widget's size or the screen's pixel ratio changes, because the
        // colour is fixed at construction.
        if (m_picture.size() != size() * ratio || m_picture.devicePixelRatio() != ratio) {
            m_picture = QPixmap(size() * ratio);
            m_picture.setDevicePixelRatio(ratio);
            // Cleared to transparent so that the corners outside the rounded path show the card
            // beneath.
            m_picture.fill(Qt::transparent);
            QPainter into(&m_picture);
            into.setRenderHint(QPainter::Antialiasing);
            QPainterPath strip;
            strip.addRoundedRect(QRectF(rect()), 8, 8);
            QColor tint = m_colour;
            tint.setAlphaF(0.14);
            into.fillPath(strip, tint);
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QColor m_colour;
    QPixmap m_picture;
};

// A plain-text line of the card, drawn once into a picture and copied from it while its text, size,
// font and palette stay (the highlight rings repaint the card many times a second).
class PictureLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        // Rebuilds when the text, alignment, size or pixel ratio has changed. Font, palette, style
        // and enabled changes clear the picture in changeEvent, and the null test catches that.
        if (m_picture.isNull() || m_text != text() || m_alignment != alignment() ||
            m_picture.size() != size() * ratio || m_picture.devicePixelRatio() != ratio) {
            m_text = text();
            m_alignment = alignment();
            m_picture = QPixmap(size() * ratio);
            m_picture.setDevicePixelRatio(ratio);
            m_picture.fill(Qt::transparent);
            QPainter into(&m_picture);
            into.setFont(font());
            // Draws the text as the style would draw the label, with the alignment mirrored for
            // right-to-left layouts.
            style()->drawItemText(&into, contentsRect(),
                                  QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                                  isEnabled(), m_text, foregroundRole());
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
            event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange)
            m_picture = QPixmap();
        QLabel::changeEvent(event);
    }

private:
    QString m_text;
    Qt::Alignment m_alignment;
    QPixmap m_picture;
};

QFont pixelFont(const QFont &base, int pixelSize, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The picker reads m_state, which is built before it because members initialise in declaration
// order. m_kind refers to the caller's kind, which must outlive the card.
SummaryCard::SummaryCard(const SummaryKind &kind, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_state(new SummaryCardState(kind, this)), m_ripple(new Ripple(this)),
      m_icon(new QLabel(this)), m_title(new PictureLabel(this)),
      m_picker(new CurrencyCodePicker(
          m_state->currency.value(), [this] { return m_kind.colour; },
          [this](const QString &code) { m_state->selectCurrency(code); }, this)),
      m_strip(new TintStrip(kind.colour, this)), m_totalLabel(new PictureLabel(m_strip)),
      m_total(new PictureLabel(m_strip)), m_active(new SummaryStatBox(this)),
      m_passive(new SummaryStatBox(this))
{
    setObjectName(QStringLiteral("summaryCard"));
    m_icon->setPixmap(MaterialIcons::icon(kind.icon, kind.colour, 22).pixmap(22, 22));
    m_title->setObjectName(QStringLiteral("summaryTitle"));
    m_total->setObjectName(QStringLiteral("totalAmount"));
    m_active->setObjectName(QStringLiteral("activeBox"));
    m_passive->setObjectName(QStringLiteral("passiveBox"));
    for (QLabel *label : {m_title, m_totalLabel, m_total}) {
        label->setTextFormat(Qt::PlainText);
        // The Ignored horizontal policy lets a long title or amount shrink below its text width
        // instead of widening the card; the tooltips carry the full text.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    m_title->setFont(pixelFont(font(), 15, true));
    m_totalLabel->setFont(pixelFont(font(), 13, false));
    m_total->setFont(pixelFont(font(), 15, true));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_icon);
    header->addWidget(m_title, 1);
    header->addWidget(m_picker);

    auto *strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(10, 5, 10, 5);
    // The label and the amount each take half of the strip; the amount sits at the right of its
    // half.
    strip->addWidget(m_totalLabel, 1);
    strip->addWidget(m_total, 1);

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    boxes->addWidget(m_active, 1);
    boxes->addWidget(m_passive, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(7);
    column->addLayout(header);
    column->addWidget(m_strip);
    column->addLayout(boxes);
    column->addStretch(1);

    m_state->figures.listen(this, [this] { applyFigures(); });
    // Keeps the picker's shown code in step with the state and redoes the amounts in the new
    // currency.
    m_state->currency.listen(this, [this](const QString &code) {
        m_picker->setCode(code);
        applyFigures();
    });
    // Each change of the highlight flag starts or stops the ripple under this card's id and
    // repaints once; repaintRow then drives the frames in between.
    m_state->showRipple.listen(this, [this](bool on) {
        m_ripple->update(kRippleId, on);
        update();
    });
    connect(m_ripple, &Ripple::repaintRow, this, qOverload<>(&QWidget::update));
    // A theme change recolours the title and the total label; through applyTexts it also recolours
    // the figures.
    connect(&Theme::instance(), &Theme::changed, this, &SummaryCard::applyTexts);
    lang().listen(this, [this] { applyTexts(); });
    applyTexts();
}

QColor SummaryCard::passiveColour() const
{
    const QColor grey = QColor::fromRgba(0xFF9E9E9E);
    const QColor card = m_kind.colour;
    // Moves each channel 60 per cent of the way from the card's colour to grey. For example, a
    // channel of 200 going towards 100 gives 200 + (100 − 200) × 0.6 = 140. The result is opaque.
    const auto towards = [](int from, int to) { return qRound(from + (to - from) * 0.6); };
    return QColor(towards(card.red(), grey.red()), towards(card.green(), grey.green()),
                  towards(card.blue(), grey.blue()));
}

void SummaryCard::applyTexts()
{
    const AppLocale locale;
    m_title->setText(m_kind.title());
    m_title->setToolTip(m_title->text());
    // The title is white on dark schemes and a fixed colour on light ones, not the scheme's text
    // colour.
    setTextColour(m_title, Theme::scheme().dark ? QColor(Qt::white) : QColor::fromRgba(0xFF1F2937));
    m_totalLabel->setText(locale.getLang(QStringLiteral("Toplam Bakiye"), QStringLiteral("L513")));
    setTextColour(m_totalLabel, Theme::scheme().onSurface);
    applyFigures();
}

void SummaryCard::applyFigures()
{
    const SummaryFigures &figures = m_state->figures.value();
    const QString &currency = m_state->currency.value();
    const auto colourOf = [](Money amount) { return SummaryFigures::balanceColor(amount); };
    m_total->setText(SummaryFigures::amountText(figures.total, currency));
    m_total->setToolTip(m_total->text());
    setTextColour(m_total, colourOf(figures.total));
    const AppLocale locale;
    m_active->setContent(locale.getLang(QStringLiteral("Aktif"), QStringLiteral("L21")), figures.activeCount,
                         SummaryFigures::amountText(figures.activeTotal, currency), m_kind.colour,
                         colourOf(figures.activeTotal));
    m_passive->setContent(locale.getLang(QStringLiteral("Pasif"), QStringLiteral("L347")),
                          figures.passiveCount, SummaryFigures::amountText(figures.passiveTotal, currency),
                          passiveColour(), colourOf(figures.passiveTotal));
}

void SummaryCard::paintEvent(QPaintEvent *)
{
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 15, 15);
    QColor tint = m_kind.colour;
    // The tint is 10 per cent opaque on dark schemes and 6 on light ones. The cache key includes
    // this alpha, so a theme switch redraws the cached tint.
    tint.setAlphaF(Theme::scheme().dark ? 0.10 : 0.06);
    const qreal ratio = devicePixelRatioF();
    if (m_tint.size() != size() * ratio || m_tint.devicePixelRatio() != ratio || m_tintColour != tint) {
        m_tintColour = tint;
        m_tint = QPixmap(size() * ratio);
        m_tint.setDevicePixelRatio(ratio);
        m_tint.fill(Qt::transparent);
        QPainter into(&m_tint);
        into.setRenderHint(QPainter::Antialiasing);
        into.fillPath(card, tint);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_tint);
    // With no ripple progress only the cached tint is drawn; otherwise the ripple is clipped to
    // the card's rounded shape.
    if (!m_ripple->progress(kRippleId))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(card);
    m_ripple->paint(painter, QRectF(rect()), kRippleId);
}
