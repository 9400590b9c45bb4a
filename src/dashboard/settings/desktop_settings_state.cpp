/*
 * Builds the settings page's state. The theme colour mark starts from the stored setting, and the
 * tab titles are read at construction and again on each retranslate. Picking a swatch writes the
 * colour through to the application settings.
 */
#include "dashboard/settings/desktop_settings_state.h"

#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/user_permission.h"

DesktopSettingsState::DesktopSettingsState(QObject *parent)
    : QObject(parent), selectedColor(settings().themeColor())
{
    retranslate();
}

void DesktopSettingsState::retranslate()
{
    const AppLocale locale;
    // insert replaces the value under an existing key, so calling retranslate again after a
    // language change still leaves two entries.
    tabTitles.insert(kLocal, locale.getLang(QStringLiteral("Yerel Ayarlar"), QStringLiteral("L578")));
    tabTitles.insert(kCompany, locale.getLang(QStringLiteral("Firma Ayarları"), QStringLiteral("L159")));
}

const QList<QColor> &DesktopSettingsState::themeColors() const
{
    // A function-local static, built once on first call; every caller gets a reference to the same
    // list.
    static const QList<QColor> colors{
        QColor(0x21, 0x96, 0xF3), QColor(0x3F, 0x51, 0xB5), QColor(0x67, 0x3A, 0xB7),
        QColor(0x9C, 0x27, 0xB0), QColor(0xE9, 0x1E, 0x63), QColor(0xF4, 0x43, 0x36),
        QColor(0xFF, 0x98, 0x00), QColor(0xFF, 0xC1, 0x07), QColor(0xFF, 0xEB, 0x3B),
        QColor(0xCD, 0xDC, 0x39), QColor(0x8B, 0xC3, 0x4A), QColor(0x4C, 0xAF, 0x50),
        QColor(0x00, 0x96, 0x88), QColor(0x00, 0xBC, 0xD4),
    };
    return colors;
}

bool DesktopSettingsState::mayEditCompany()
{
    return UserPermission::hasPermission(QStringLiteral("manager"));
}

void DesktopSettingsState::selectColor(quint32 argb)
{
    selectedColor.set(argb);
    settings().setThemeColor(argb);
}
