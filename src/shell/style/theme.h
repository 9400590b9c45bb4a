#pragma once

#include "shell/style/color_scheme.h"

#include <QObject>
#include <QPalette>

class QWidget;

// The program's light and dark themes, both generated from one seed colour. `apply` sets the
// Fusion style, the palette and the stylesheet of the whole application, so open windows take the
// new colours at once; custom-painted controls read `scheme()` and repaint on `changed`.
class Theme : public QObject
{
    Q_OBJECT
public:
    static Theme &instance();

    // The scheme applied last (the dark scheme of the default theme colour before any `apply`).
    static const ColorScheme &scheme();

    // Builds the scheme of `seed` in the given mode and applies it; nothing happens when that
    // exact theme is already applied.
    void apply(const QColor &seed, bool dark);

    // Gives a check box a frame that shows on both themes: Fusion draws it a shade darker than the
    // window colour, which leaves it unseen on the dark surface. Called again on `changed`.
    static void frameCheckBox(QWidget *box);

    static QPalette palette(const ColorScheme &scheme);
    static QString styleSheet(const ColorScheme &scheme);

Q_SIGNALS:
    void changed();

private:
    Theme();

    ColorScheme m_scheme;
    bool m_applied = false;
};
