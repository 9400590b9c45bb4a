/*
 * Holds the one application theme and turns a ColorScheme into a Qt palette and a stylesheet.
 * apply builds the scheme from a seed, sets the Fusion style on its first call, sets the palette
 * and the stylesheet for the whole application, and emits changed. scheme() hands the stored
 * scheme to custom-painted controls. Before any apply, the stored scheme is the dark scheme of the
 * default seed, though nothing has been set on the application yet. Stylesheet colours are written
 * through css, and hover and press shades through blend or through alpha.
 */
#include "shell/style/theme.h"

#include <QApplication>
#include <QWidget>
#include <QStyleFactory>

namespace {

// The default theme colour, until the settings say otherwise.
constexpr QRgb kDefaultSeed = 0xff009fe3;
// Pop-up menus of the dark theme.
constexpr QRgb kDarkMenuColor = 0xff1f2939;

QString css(const QColor &colour)
{
    // Alpha is written as the 0 to 255 integer that QColor keeps, so withAlpha(colour, 0.12) comes
    // out near 31.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// `base` with `overlay` laid over it at `opacity`: the hover and press states of filled controls.
QColor blend(const QColor &base, const QColor &overlay, double opacity)
{
    // Adding 0.5 before truncating rounds to the nearest value: mixing a red of 100 towards 255 at
    // 0.08 gives int(100 + 12.4 + 0.5) = 112.
    const auto mix = [opacity](int a, int b) { return int(a + (b - a) * opacity + 0.5); };
    return QColor(mix(base.red(), overlay.red()), mix(base.green(), overlay.green()),
                  mix(base.blue(), overlay.blue()), base.alpha());
}

} // namespace

Theme::Theme() : m_scheme(ColorScheme::fromSeed(QColor::fromRgba(kDefaultSeed), true)) {}

Theme &Theme::instance()
{
    // A function-local static built on first use, so scheme() works before any apply.
    static Theme theme;
    return theme;
}

const ColorScheme &Theme::scheme()
{
    return instance().m_scheme;
}

void Theme::apply(const QColor &seed, bool dark)
{
    // The early return needs m_applied, so the first apply always sets the palette and stylesheet,
    // even when its seed and mode equal the default scheme.
    if (m_applied && m_scheme.seed == seed && m_scheme.dark == dark)
        return;
    // Fusion is created only on the first apply; later calls change only the colours.
    if (!m_applied)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_applied = true;
    m_scheme = ColorScheme::fromSeed(seed, dark);
    QApplication::setPalette(palette(m_scheme));
    qApp->setStyleSheet(styleSheet(m_scheme));
    // Emitted only after a real change; controls that read scheme() repaint on it.
    Q_EMIT changed();
}

void Theme::frameCheckBox(QWidget *box)
{
    // Starts from the box's current palette and overrides only the Window role, so the call must
    // be repeated after each theme change to pick up the new scheme.
    QPalette p = box->palette();
    p.setColor(QPalette::Window, scheme().onSurfaceVariant.lighter(140));
    box->setPalette(p);
}

QPalette Theme::palette(const ColorScheme &s)
{
    QPalette p;
    // The base of text fields is plain white in the light theme and a raised surface in the dark
    // one.
    const QColor base = s.dark ? s.surfaceContainer : QColor(Qt::white);
    p.setColor(QPalette::Window, s.surface);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, s.surfaceContainer);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::PlaceholderText,
               s.dark ? withAlpha(Qt::white, 0.3) : withAlpha(s.onSurfaceVariant, 0.8));
    p.setColor(QPalette::Button, s.surfaceContainer);
    p.setColor(QPalette::ButtonText, s.onSurface);
    p.setColor(QPalette::BrightText, s.error);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::LinkVisited, s.tertiary);
    p.setColor(QPalette::ToolTipBase, s.inverseSurface);
    p.setColor(QPalette::ToolTipText, s.onInverseSurface);
    p.setColor(QPalette::Light, s.surfaceContainerHigh.lighter(110));
    p.setColor(QPalette::Midlight, s.surfaceContainerHigh);
    p.setColor(QPalette::Mid, s.outlineVariant);
    p.setColor(QPalette::Dark, s.outline);
    p.setColor(QPalette::Shadow, s.shadow);

    // Disabled text of every text role is onSurface at 38% opacity, and disabled buttons and
    // highlights are at 12%, so disabled controls fade on either theme.
    const QColor disabledText = withAlpha(s.onSurface, 0.38);
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Button, withAlpha(s.onSurface, 0.12));
    p.setColor(QPalette::Disabled, QPalette::Highlight, withAlpha(s.onSurface, 0.12));
    return p;
}

QString Theme::styleSheet(const ColorScheme &s)
{
    const QColor dialog = s.dark ? s.surfaceContainerHigh : QColor(Qt::white);
    const QColor menu = s.dark ? QColor::fromRgba(kDarkMenuColor) : s.surfaceContainer;
    const QColor fill = s.surfaceContainerHighest;
    // The idle border is 1px with padding of 7px 11px, so the content starts 8 and 12 pixels in.
    // The light focus uses a 2px border with 6px 10px and the dark one a 1px border with 7px 11px,
    // both again giving 8 and 12.
    const QString focusBorder = s.dark ? QStringLiteral("1px solid %1").arg(css(s.seed))
                                       : QStringLiteral("2px solid %1").arg(css(s.primary));
    // Keeps the text from moving when the focused border is wider than the idle one.
    const QString focusPadding = s.dark ? QStringLiteral("7px 11px") : QStringLiteral("6px 10px");
    const QColor textButton = s.dark ? QColor(Qt::white) : s.primary;

    QString sheet;
    sheet += QStringLiteral("QDialog { background-color: %1; }\n").arg(css(dialog));
    sheet +=
        QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid %3; padding: 4px 0; }\n"
                       "QMenu::item { padding: 8px 24px; }\n"
                       "QMenu::item:selected { background-color: %4; }\n"
                       "QMenu::item:disabled { color: %5; }\n")
            .arg(css(menu), css(s.onSurface), css(s.outlineVariant), css(withAlpha(s.primary, 0.16)),
                 css(withAlpha(s.onSurface, 0.38)));
    sheet +=
        QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit { background-color: %1; color: %2; "
                       "border: 1px solid transparent; border-radius: 8px; padding: 7px 11px; "
                       "selection-background-color: %3; selection-color: %4; }\n"
                       "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: %5; padding: %6; }\n"
                       "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { color: %7; }\n")
            .arg(css(fill), css(s.onSurface), css(s.primary), css(s.onPrimary), focusBorder, focusPadding,
                 css(withAlpha(s.onSurface, 0.38)));
    // These rules match only buttons whose dynamic property variant is "filled". Hover lays
    // onPrimary over primary at 8% and press at 12%.
    sheet +=
        QStringLiteral("QPushButton[variant=\"filled\"] { background-color: %1; color: %2; border: none; "
                       "border-radius: 20px; padding: 9px 22px; font-weight: 500; }\n"
                       "QPushButton[variant=\"filled\"]:hover { background-color: %3; }\n"
                       "QPushButton[variant=\"filled\"]:pressed { background-color: %4; }\n"
                       "QPushButton[variant=\"filled\"]:disabled { background-color: %5; color: %6; }\n")
            .arg(css(s.primary), css(s.onPrimary), css(blend(s.primary, s.onPrimary, 0.08)),
                 css(blend(s.primary, s.onPrimary, 0.12)), css(withAlpha(s.onSurface, 0.12)),
                 css(withAlpha(s.onSurface, 0.38)));
    // Buttons that lay out their own label (the save button with its spinner); while busy the save
    // button keeps its colour, dimmed, so that its white spinner shows.
    sheet += QStringLiteral("QPushButton[variant=\"filled\"] QLabel { color: %1; background: transparent; }\n"
                            "CustomSaveButton:disabled { background-color: %2; }\n")
                 .arg(css(s.onPrimary), css(withAlpha(s.primary, 0.6)));
    // Text buttons are white in the dark theme and primary in the light one; hover and press show
    // that colour at 8% and 12% opacity over a transparent background.
    sheet += QStringLiteral(
                 "QPushButton[variant=\"text\"] { background-color: transparent; color: %1; border: none; "
                 "border-radius: 20px; padding: 9px 14px; font-weight: 500; }\n"
                 "QPushButton[variant=\"text\"]:hover { background-color: %2; }\n"
                 "QPushButton[variant=\"text\"]:pressed { background-color: %3; }\n"
                 "QPushButton[variant=\"text\"]:disabled { color: %4; }\n")
                 .arg(css(textButton), css(withAlpha(textButton, 0.08)), css(withAlpha(textButton, 0.12)),
                      css(withAlpha(s.onSurface, 0.38)));
    sheet += QStringLiteral("QToolTip { background-color: %1; color: %2; border: none; padding: 4px 8px; }\n")
                 .arg(css(s.inverseSurface), css(s.onInverseSurface));
    return sheet;
}
