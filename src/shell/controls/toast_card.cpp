/*
 * Shows a floating success or error notification next to a host window. The card has an accent
 * icon, a title, a message, an optional error code line, an optional elided file path, an optional
 * action button and a close button. The close button and the action both emit `closeRequested`;
 * the card's owner decides when it closes, and the card deletes itself on close. `applyTheme` and
 * `retranslate` run at construction and again on each theme or language change. `paintEvent` draws
 * the background and the accent border, and `resizeEvent` rounds the window through a mask.
 */
#include "shell/controls/toast_card.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shade 700 of the material red and green.
constexpr QRgb kErrorColor = 0xffd32f2f;
constexpr QRgb kSuccessColor = 0xff388e3c;
constexpr qreal kRadius = 10;

QLabel *toastLabel(const QString &text, QWidget *parent)
{
    // Plain text stops a message from being read as rich text. Word wrap lets long text grow the
    // card's height under its fixed width.
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A path on one line: elided in its middle to the label's width, so that its start and the file's name
// stay readable; the whole path in the tooltip.
class PathLabel final : public QLabel
{
public:
    PathLabel(const QString &path, QWidget *parent) : QLabel(parent), m_path(path)
    {
        setTextFormat(Qt::PlainText);
        setToolTip(path);
        setAccessibleName(path);
        // An ignored horizontal policy and a zero minimum width keep a long path from widening the
        // card.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(path);
    }

    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // The label's text holds only the elided form, so each resize elides again from the stored
        // full path.
        setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, width()));
    }

private:
    QString m_path;
};

// A conflict's text says all the user needs (someone else changed the record; the input is kept): its
// code would only puzzle. Other errors show their code, for whoever is asked about them.
bool showsCode(const QString &errorCode)
{
    // An empty code shows no code line at all.
    return !errorCode.isEmpty() && errorCode != QLatin1String("conflict");
}

} // namespace

ToastCard::ToastCard(Kind kind, const QString &title, const QString &message, const QString &errorCode,
                     std::optional<qint64> closesAtMs, QWidget *host, const Action &action)
    : QFrame(host, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_kind(kind),
      m_closesAtMs(closesAtMs), m_title(toastLabel(title, this)), m_message(toastLabel(message, this)),
      m_code(toastLabel(showsCode(errorCode) ? QStringLiteral("# ") + errorCode : QString(), this)),
      m_close(new QToolButton(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    // The width is fixed, and the height follows the wrapped texts.
    setFixedWidth(kWidth);

    auto *icon =
        new QLabel(MaterialIcons::glyph(kind == Kind::Error ? Glyph::Error : Glyph::CheckCircle), this);
    icon->setFont(MaterialIcons::font(26));
    // The accent is set once because it does not change with the theme.
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(accent().name()));
    icon->setAlignment(Qt::AlignTop);

    QFont titleFont = m_title->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    // An empty title is hidden, so it leaves no blank row.
    m_title->setVisible(!title.isEmpty());

    QFont codeFont = m_code->font();
    codeFont.setPixelSize(12);
    m_code->setFont(codeFont);
    m_code->setVisible(showsCode(errorCode));

    m_close->setText(MaterialIcons::glyph(Glyph::Close));
    m_close->setFont(MaterialIcons::font(18));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &ToastCard::closeRequested);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    // The extra 4 pixels appear only above a visible code line.
    texts->addSpacing(showsCode(errorCode) ? 4 : 0);
    texts->addWidget(m_code);
    // The path label and the action button are created only when their texts are given.
    if (!action.path.isEmpty()) {
        m_path = new PathLabel(action.path, this);
        m_path->setObjectName(QStringLiteral("toastPath"));
        texts->addWidget(m_path);
    }
    if (!action.text.isEmpty()) {
        m_action = new QPushButton(action.text, this);
        m_action->setObjectName(QStringLiteral("toastAction"));
        m_action->setCursor(Qt::PointingHandCursor);
        // A button that took focus would conflict with a window that accepts none.
        m_action->setFocusPolicy(Qt::NoFocus);
        m_action->setStyleSheet(
            QStringLiteral(
                "QPushButton { color: %1; background: transparent; border: none; font-weight: bold; "
                "padding: 4px 0px; text-align: left; }"
                "QPushButton:hover { text-decoration: underline; }")
                .arg(accent().name()));
        // `run` is copied into the lambda, so the action struct need not outlive the constructor.
        // The action runs first, and then the card asks to be closed.
        connect(m_action, &QPushButton::clicked, this, [this, run = action.run] {
            if (run)
                run();
            Q_EMIT closeRequested();
        });
        texts->addWidget(m_action, 0, Qt::AlignLeft);
    }

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(m_close, 0, Qt::AlignTop);

    applyTheme();
    retranslate();
    connect(&Theme::instance(), &Theme::changed, this, &ToastCard::applyTheme);
    lang().listen(this, [this] { retranslate(); });
}

// The texts and the close button in the theme's colours; the card itself is painted in them. The
// accent (border, symbol, action) is the same in both themes.
void ToastCard::applyTheme()
{
    const QColor text = Theme::scheme().onSurface;
    const QString textColour = QStringLiteral("color: %1;").arg(text.name());
    m_title->setStyleSheet(textColour);
    m_message->setStyleSheet(textColour);
    if (m_path)
        m_path->setStyleSheet(textColour);
    QColor codeColour = text;
    // The code line is drawn at half alpha. `HexArgb` keeps that alpha in the colour's name, which
    // the default name format would drop.
    codeColour.setAlphaF(0.5f);
    m_code->setStyleSheet(QStringLiteral("color: %1;").arg(codeColour.name(QColor::HexArgb)));
    m_close->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; border: none; padding: 2px; }").arg(text.name()));
    update();
}

void ToastCard::retranslate()
{
    m_close->setToolTip(AppLocale().getLang(QStringLiteral("Kapat"), QStringLiteral("L261")));
    // Screen readers get the same words as the tooltip.
    m_close->setAccessibleName(m_close->toolTip());
}

QString ToastCard::title() const
{
    return m_title->text();
}

QString ToastCard::message() const
{
    return m_message->text();
}

QString ToastCard::path() const
{
    // The tooltip holds the full path, whereas the label's text may be elided.
    return m_path ? m_path->toolTip() : QString();
}

QString ToastCard::codeLine() const
{
    return m_code->text();
}

QColor ToastCard::accent() const
{
    return QColor::fromRgba(m_kind == Kind::Error ? kErrorColor : kSuccessColor);
}

void ToastCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme &scheme = Theme::scheme();
    // A dark theme uses the highest container colour; a light theme uses plain white.
    const QColor background = scheme.dark ? scheme.surfaceContainerHighest : QColor(Qt::white);
    // The whole rectangle is filled; the mask cuts away the corners.
    painter.fillRect(rect(), background);
    QPainterPath card;
    // Insetting by half of the 1.5-pixel pen keeps the border inside the masked shape.
    card.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
    painter.setPen(QPen(accent(), 1.5));
    painter.drawPath(card);
}

void ToastCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Rounded corners through the window's shape, which needs no compositor.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    // The mask comes from a polygon version of the rounded path, and a mask has no antialiasing,
    // so the corner edges are hard.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}
