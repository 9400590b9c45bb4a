/*
 * Builds and updates one profile row: an icon column beside a text column that holds the label
 * and, under it, at most one of a value label, a chip flow or a list of marked lines. Each setter
 * first hides the other bodies through clearBody, then fills and shows its own; most of them end
 * in repaintColours, which also reruns on each theme change. A tap action set with setOnTap turns
 * the row into a focusable button that the mouse and key handlers serve.
 */
#include "shell/forms/profile_item.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/flow_layout.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Labels for user data: plain text so markup in a value shows literally, wrapping, and selectable
// with the mouse for copying.
QLabel *selectableLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

ProfileItem::ProfileItem(char32_t icon, QWidget *parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_icon(icon), m_iconLabel(new QLabel(this)),
      m_label(selectableLabel(this)), m_value(selectableLabel(this)), m_chips(new QWidget(this)),
      m_chipFlow(new FlowLayout(m_chips, 4, 2)), m_lines(new QWidget(this))
{
    QHBoxLayout *row = m_row;
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(16);
    m_iconLabel->setFixedWidth(24);
    m_iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(m_iconLabel, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont labelFont = m_label->font();
    labelFont.setPixelSize(14);
    labelFont.setWeight(QFont::Medium);
    m_label->setFont(labelFont);
    QFont valueFont = m_value->font();
    valueFont.setPixelSize(14);
    m_value->setFont(valueFont);
    m_chipFlow->setContentsMargins(0, 2, 0, 0);
    // The layout is owned by m_lines and reached later through layout(); setLines fills it.
    new QVBoxLayout(m_lines);
    m_lines->layout()->setContentsMargins(0, 0, 0, 0);
    m_lines->layout()->setSpacing(2);
    texts->addWidget(m_label);
    texts->addWidget(m_value);
    texts->addWidget(m_chips);
    texts->addWidget(m_lines);
    row->addLayout(texts, 1);
    // Chips and lines stay hidden until a setter asks for them, so a fresh row shows only its
    // label and value.
    m_chips->hide();
    m_lines->hide();
    // Colours come from the current scheme, so they have to be redrawn whenever the theme changes.
    connect(&Theme::instance(), &Theme::changed, this, &ProfileItem::repaintColours);
    repaintColours();
}

void ProfileItem::setIcon(char32_t icon, const QColor &colour)
{
    m_icon = icon;
    m_iconColour = colour;
    repaintColours();
}

void ProfileItem::setTrailing(QWidget *widget)
{
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}

void ProfileItem::setLabel(const QString &label)
{
    m_label->setText(Formating().capitalize(label));
}

void ProfileItem::clearBody()
{
    m_value->hide();
    m_chips->hide();
    m_lines->hide();
}

void ProfileItem::setValue(const std::optional<QString> &value, const QColor &colour)
{
    clearBody();
    // A missing value becomes an empty text and so shows "-".
    const QString text = value ? Formating().capitalize(*value) : QString();
    m_value->setText(text.isEmpty() ? QStringLiteral("-") : text);
    m_valueColour = colour;
    m_value->show();
    repaintColours();
}

void ProfileItem::setStoredValue(const std::optional<QString> &value, const QColor &colour)
{
    // Goes through setText, so the stored text is never capitalised; only the "-" for a missing or
    // empty value is added here.
    setText(value && !value->isEmpty() ? *value : QStringLiteral("-"), colour);
}

void ProfileItem::setText(const QString &text, const QColor &colour)
{
    clearBody();
    m_value->setText(text);
    m_valueColour = colour;
    m_value->show();
    repaintColours();
}

void ProfileItem::clearChips()
{
    // Takes each item out of the flow and deletes both the chip widget and its layout item,
    // leaving the flow empty for the new chips.
    while (QLayoutItem *item = m_chipFlow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void ProfileItem::setChips(const QStringList &texts)
{
    // An empty list falls back to the value label, so the row shows "-" rather than an empty chip
    // row.
    if (texts.isEmpty()) {
        setValue(std::nullopt);
        return;
    }
    clearBody();
    clearChips();
    for (const QString &text : texts) {
        auto *chip = new QLabel(text, m_chips);
        chip->setTextFormat(Qt::PlainText);
        chip->setObjectName(QStringLiteral("profileChip"));
        QFont font = chip->font();
        font.setPixelSize(12);
        chip->setFont(font);
        m_chipFlow->addWidget(chip);
    }
    m_chips->show();
    repaintColours();
}

void ProfileItem::setActionChips(const QStringList &texts, std::function<void(const QString &)> onTap)
{
    clearBody();
    clearChips();
    for (const QString &text : texts) {
        auto *chip = new QToolButton(m_chips);
        chip->setText(text);
        chip->setObjectName(QStringLiteral("profileChip"));
        chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        chip->setCursor(Qt::PointingHandCursor);
        QFont font = chip->font();
        font.setPixelSize(12);
        chip->setFont(font);
        // Each chip's lambda holds its own copy of the text, so the tap reports the chip that was
        // pressed.
        connect(chip, &QToolButton::clicked, this, [onTap, text] { onTap(text); });
        m_chipFlow->addWidget(chip);
    }
    // With no texts nothing at all shows under the label, unlike setChips.
    m_chips->setVisible(!texts.isEmpty());
    repaintColours();
}

void ProfileItem::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    // A tappable row takes the clicks itself, so its texts cannot be selected.
    const Qt::TextInteractionFlags texts = m_onTap ? Qt::NoTextInteraction : Qt::TextSelectableByMouse;
    m_label->setTextInteractionFlags(texts);
    m_value->setTextInteractionFlags(texts);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Focus only when tappable, so keyPressEvent can receive Enter and Space.
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
}

void ProfileItem::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here too.
    if (m_onTap && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ProfileItem::mouseReleaseEvent(QMouseEvent *event)
{
    // The tap fires only when the left button is released inside the row, so dragging off the row
    // before releasing cancels it.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

void ProfileItem::keyPressEvent(QKeyEvent *event)
{
    if (m_onTap &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        // A handled key ends here and is not passed on to the base class.
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProfileItem::setLines(const QList<std::pair<QString, bool>> &lines)
{
    clearBody();
    // The given lines are kept for lines(), so they need not be read back from the built widgets.
    m_lineTexts = lines;
    while (QLayoutItem *item = m_lines->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto &[text, marked] : lines) {
        auto *line = new QWidget(m_lines);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *label = selectableLabel(line);
        label->setText(text);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        row->addWidget(label);
        // A marked line gets a green check after its text; the stretch keeps both at the left
        // edge.
        if (marked) {
            auto *mark = new QLabel(line);
            mark->setObjectName(QStringLiteral("defaultMark"));
            mark->setPixmap(MaterialIcons::icon(Glyph::CheckCircle, MaterialColor::Green, 16).pixmap(16, 16));
            row->addWidget(mark);
        }
        row->addStretch(1);
        m_lines->layout()->addWidget(line);
    }
    // An empty list leaves the lines hidden, so the row then shows nothing under its label.
    m_lines->setVisible(!lines.isEmpty());
}

void ProfileItem::repaintColours()
{
    const ColorScheme &scheme = Theme::scheme();
    // An invalid colour, the default of setIcon and setValue, means the scheme's own colour.
    const QColor icon = m_iconColour.isValid() ? m_iconColour : scheme.onSurfaceVariant;
    m_iconLabel->setPixmap(MaterialIcons::icon(m_icon, icon, 22).pixmap(22, 22));
    m_value->setStyleSheet(QStringLiteral("color: %1;")
                               .arg((m_valueColour.isValid() ? m_valueColour : scheme.onSurface).name()));
    // One sheet on the container styles every child named profileChip, labels and buttons alike.
    m_chips->setStyleSheet(QStringLiteral("#profileChip { background-color: %1; color: %2;"
                                          " border: none; border-radius: 6px; padding: 2px 8px; }")
                               .arg(scheme.surfaceContainerHighest.name(), scheme.onSurface.name()));
}

QString ProfileItem::labelText() const
{
    return m_label->text();
}

QString ProfileItem::valueText() const
{
    // isVisibleTo ignores whether the row itself is shown, so the value can be read from a hidden
    // row, yet gives nothing when chips or lines replaced it.
    return m_value->isVisibleTo(this) ? m_value->text() : QString();
}

QStringList ProfileItem::chipTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_chipFlow->count(); ++i) {
        // Chips are QLabels from setChips or QToolButtons from setActionChips; both give their
        // text.
        QWidget *chip = m_chipFlow->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(chip))
            texts << label->text();
        else if (auto *button = qobject_cast<QToolButton *>(chip))
            texts << button->text();
    }
    return texts;
}

QList<std::pair<QString, bool>> ProfileItem::lines() const
{
    return m_lineTexts;
}
