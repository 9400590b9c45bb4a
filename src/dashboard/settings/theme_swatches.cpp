/*
 * Shows a round button for each theme colour from the state, in a wrapping flow. A click hands the
 * colour to the state, which marks and stores it. Each change of the mark repaints every swatch.
 * At paint time each swatch compares its own colour with the state's to decide whether it is the
 * marked one.
 */
#include "dashboard/settings/theme_swatches.h"

#include "dashboard/settings/desktop_settings_state.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/flow_layout.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

// Room on each side of a circle for the glow, so each button is 40 + 2 × 6 = 52 px square.
constexpr int kGlowRoom = 6;

class Swatch : public QAbstractButton
{
public:
    Swatch(const QColor &color, DesktopSettingsState *state, QWidget *parent)
        : QAbstractButton(parent), m_color(color), m_state(state)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(ThemeSwatches::kDiameter + 2 * kGlowRoom, ThemeSwatches::kDiameter + 2 * kGlowRoom);
        setAccessibleName(color.name());
        connect(this, &QAbstractButton::clicked, this, [this] { m_state->selectColor(m_color.rgba()); });
    }

    // Compares ARGB values exactly, so a stored colour that is not in the list marks no swatch.
    bool isMarked() const { return m_state->selectedColor.value() == m_color.rgba(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const qreal r = ThemeSwatches::kDiameter / 2.0;
        if (isMarked()) {
            QRadialGradient glow(centre, r + kGlowRoom);
            QColor strong = m_color;
            strong.setAlphaF(0.8);
            QColor clear = m_color;
            clear.setAlphaF(0);
            // The gradient starts at the circle's edge: with r 20 and room 6 the stop is 20/26 ≈
            // 0.77, so the glow fades from 80 per cent opacity to clear over the outer 6 px.
            glow.setColorAt(r / (r + kGlowRoom), strong);
            glow.setColorAt(1, clear);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(centre, r + kGlowRoom, r + kGlowRoom);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(centre, r, r);
        if (isMarked()) {
            painter.setPen(QPen(Qt::white, 3));
            painter.setBrush(Qt::NoBrush);
            // The ring is 3 px wide and centred 1.5 px inside the edge, so it stays within the
            // circle.
            painter.drawEllipse(centre, r - 1.5, r - 1.5);
            painter.setFont(MaterialIcons::font(28));
            painter.drawText(QRectF(rect()), Qt::AlignCenter, MaterialIcons::glyph(Glyph::Check));
        }
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Theme::scheme().onSurface, 1, Qt::DotLine));
            painter.drawEllipse(centre, r + 4, r + 4);
        }
    }

private:
    QColor m_color;
    DesktopSettingsState *m_state;
};

} // namespace

ThemeSwatches::ThemeSwatches(DesktopSettingsState *state, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("themeSwatches"));
    // The glow's room is part of each swatch, so the gaps between the circles stay 12.
    auto *flow = new FlowLayout(this, kSpacing - 2 * kGlowRoom, kSpacing - 2 * kGlowRoom);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QColor &color : state->themeColors())
        flow->addWidget(new Swatch(color, state, this));
    state->selectedColor.listen(this, [this] {
        for (QWidget *swatch : swatches())
            swatch->update();
    });
}

QList<QWidget *> ThemeSwatches::swatches() const
{
    QList<QWidget *> list;
    // Only direct button children count, in the order they were added. markedIndex casts each one
    // to Swatch, so every direct button child of this widget must be a swatch.
    for (QAbstractButton *button : findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        list.append(button);
    return list;
}

int ThemeSwatches::markedIndex() const
{
    const QList<QWidget *> list = swatches();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (static_cast<Swatch *>(list[i])->isMarked())
            return int(i);
    }
    return -1;
}
