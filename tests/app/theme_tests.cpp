/*
 * Tests of the colour scheme and of how the open window follows the settings: contrast for seeds
 * of any colour, restyling on mode and colour switches, the locale and the toolkit's own
 * translations following the language setting, and focus cleared by a click on empty space.
 * contrast computes the WCAG ratio from relative luminances, and paddingColour samples a grabbed
 * widget to see the colour actually painted.
 */
#include "test_app.h"

#include "app/corvana.h"
#include "shell/style/color_scheme.h"
#include "shell/style/theme.h"
#include "utils/application_settings.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The WCAG contrast ratio of two opaque colours.
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each sRGB channel is linearised, then the three are weighted by how
    // bright they look.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            // Below the 0.03928 knee the curve is linear; above it, for example, 0.5 becomes ((0.5
            // + 0.055) / 1.055)^2.4 ≈ 0.214.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 terms keep the ratio finite for black; black on white gives (1 + 0.05) / (0 + 0.05)
    // = 21, the largest possible.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour drawn in the middle of a widget's left padding.
QColor paddingColour(QWidget *widget)
{
    // Grabbing renders the widget as painted, so this sees the fill the style draws and not only
    // the palette.
    return widget->grab().toImage().pixelColor(4, widget->height() / 2);
}

} // namespace

void TestApp::schemeKeepsTextReadable_data()
{
    QTest::addColumn<QColor>("seed");
    QTest::addColumn<bool>("dark");

    // Extremes, and a mostly transparent seed whose low alpha must still yield a readable scheme.
    const QList<std::pair<const char *, QRgb>> seeds = {
        {"default", 0xff009fe3}, {"black", 0xff000000}, {"white", 0xffffffff},
        {"yellow", 0xffffff00},  {"red", 0xffff0000},   {"transparent pink", 0x0fe91e63},
    };
    for (const auto &[name, rgba] : seeds) {
        // Each seed yields two rows, for example "black light" and "black dark".
        QTest::addRow("%s light", name) << QColor::fromRgba(rgba) << false;
        QTest::addRow("%s dark", name) << QColor::fromRgba(rgba) << true;
    }
}

void TestApp::schemeKeepsTextReadable()
{
    QFETCH(QColor, seed);
    QFETCH(bool, dark);
    const ColorScheme s = ColorScheme::fromSeed(seed, dark);
    QCOMPARE(s.dark, dark);
    // 4.5 is the WCAG AA ratio for normal text; the surface text is held to the stricter 7.0 of
    // AAA.
    QVERIFY2(contrast(s.onPrimary, s.primary) >= 4.5, qPrintable(s.primary.name()));
    QVERIFY2(contrast(s.onPrimaryContainer, s.primaryContainer) >= 4.5,
             qPrintable(s.primaryContainer.name()));
    QVERIFY2(contrast(s.onSurface, s.surface) >= 7.0, qPrintable(s.surface.name()));
    QVERIFY2(contrast(s.onError, s.error) >= 4.5, qPrintable(s.error.name()));
    // The surface's HSL lightness tells which mode the scheme was made for: under 128 means dark.
    QCOMPARE(s.surface.lightness() < 128, dark);
}

void TestApp::settingsRestyleOpenWindow()
{
    Corvana *root = openRoot();
    QVERIFY(root);
    auto *screen = new QWidget;
    auto *field = new QLineEdit(screen);
    (new QVBoxLayout(screen))->addWidget(field);
    // Shows this screen instead of the splash, so the colours checked are those of the test's own
    // widgets.
    root->replaceStack(screen);
    QTRY_VERIFY(field->isVisible());
    // The fill is compared at once, without QTRY, so the field must be restyled by the time the
    // setter returns.
    settings().setIsDarkMode(true);
    const QColor darkWindow = screen->palette().color(QPalette::Window);
    const QColor darkFill = paddingColour(field);
    QCOMPARE(darkFill, Theme::scheme().surfaceContainerHighest);

    settings().setIsDarkMode(false);
    QCOMPARE(Theme::scheme().dark, false);
    // The screen's palette may follow after events, hence QTRY; the field's fill is then checked
    // at once.
    QTRY_COMPARE(screen->palette().color(QPalette::Window), Theme::scheme().surface);
    QVERIFY(screen->palette().color(QPalette::Window) != darkWindow);
    QCOMPARE(paddingColour(field), Theme::scheme().surfaceContainerHighest);
    QVERIFY(paddingColour(field) != darkFill);

    const QColor before = screen->palette().color(QPalette::Highlight);
    // A colour switch changes the scheme's primary, which the window shows as its Highlight role.
    settings().setThemeColor(0xffe91e63);
    QCOMPARE(Theme::scheme().seed, QColor::fromRgba(0xffe91e63));
    QTRY_VERIFY(screen->palette().color(QPalette::Highlight) != before);
    QCOMPARE(screen->palette().color(QPalette::Highlight), Theme::scheme().primary);
    QCOMPARE(Theme::scheme().dark, false); // the colour keeps the mode

    // The same window and screen throughout.
    QCOMPARE(root->currentScreen(), screen);
    QVERIFY(root->isVisible());
}

void TestApp::localeFollowsLanguageSetting()
{
    QVERIFY(openRoot());
    // With the initial settings the locale is Turkish.
    QCOMPARE(QLocale().name(), QStringLiteral("tr_TR"));
    // Qt keeps its own dialog button texts in the QPlatformTheme context, so translating there
    // shows which toolkit translations are loaded.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QCOMPARE(cancel(), QStringLiteral("İptal")); // the toolkit's own texts follow too

    settings().setLanguage(QStringLiteral("en_US"));
    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    settings().setLanguage(QStringLiteral("de_DE"));
    QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
    QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
    settings().setLanguage(QStringLiteral("az_AZ")); // the toolkit has no Azerbaijani: Turkish instead
    QCOMPARE(cancel(), QStringLiteral("İptal"));
    settings().setLanguage(QStringLiteral("tr_TR"));
    QCOMPARE(QLocale().name(), QStringLiteral("tr_TR"));
}

void TestApp::clickOnEmptySpaceClearsFocus()
{
    Corvana *root = openRoot();
    QVERIFY(root);
    auto *screen = new QWidget;
    auto *first = new QLineEdit(screen);
    auto *second = new QLineEdit(screen);
    auto *layout = new QVBoxLayout(screen);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    root->replaceStack(screen);
    QTRY_VERIFY(first->isVisible());
    // Qt gives focus only to widgets of the active window, so the root is activated before
    // setFocus.
    QApplication::setActiveWindow(root);
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    QTest::mouseClick(second, Qt::LeftButton);
    QTRY_VERIFY(second->hasFocus());
    // 20 px above the bottom lies in the stretch below both fields, where no widget takes focus.
    QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(screen->width() / 2, screen->height() - 20));
    QTRY_VERIFY(!second->hasFocus());
    // Not only off the field: no widget in the application keeps focus.
    QCOMPARE(QApplication::focusWidget(), nullptr);
}
