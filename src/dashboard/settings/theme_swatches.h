#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class DesktopSettingsState;

// The theme colour swatches: circles 40 across in a wrapping row, 12 apart. The swatch of the
// marked colour has a white ring, a glow of its colour and a check mark.
class ThemeSwatches : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDiameter = 40;
    static constexpr int kSpacing = 12;

    explicit ThemeSwatches(DesktopSettingsState *state, QWidget *parent = nullptr);

    // The swatch buttons, in display order.
    QList<QWidget *> swatches() const;
    // The index of the marked swatch, or -1.
    int markedIndex() const;
};
