#pragma once

#include "observable_map.h"

#include <QObject>
#include <QString>

// The typed view of the settings map "applicationSettings". Getters fall back to their default
// when the entry is missing, null or of another type; setters change the map, announce their
// effect and save the whole map.
class ApplicationSettings : public QObject
{
    Q_OBJECT
public:
    static inline const QString storeKey = QStringLiteral("applicationSettings");

    using QObject::QObject;

    QString language() const;
    bool isDarkMode() const;
    // 32-bit ARGB, alpha in the top byte.
    quint32 themeColor() const;
    QString selectedCurrency() const;
    QString lastSelectedProjectId() const;
    bool isSidebarExpanded() const;
    double workHoursPerDay() const;

    void setLanguage(const QString &code);
    void setIsDarkMode(bool dark);
    void setThemeColor(quint32 argb);
    void setSelectedCurrency(const QString &code);
    void setLastSelectedProjectId(const QString &projectId);
    void setIsSidebarExpanded(bool expanded);

    // Writes the whole map as one JSON text into the preference store.
    void saveApplicationSettings() const;

    // The map's entries as at a first start.
    static QJsonObject initialValues();
    // "0x" and the lower-case hexadecimal ARGB value without leading zeros.
    static QString themeColorText(quint32 argb);

Q_SIGNALS:
    // The theme must switch to dark or light mode.
    void themeModeChanged(bool dark);
    // The theme colour changed; every screen takes the new colours.
    void themeColorChanged(quint32 argb);
    // The home frame's side bar must expand or collapse.
    void sidebarExpandedChanged(bool expanded);

private:
    void put(const QString &key, const QJsonValue &value);
};

// The settings map, starting with the initial values.
ObservableMap &applicationSettings();
// The program's settings.
ApplicationSettings &settings();

// Merges the stored map into the settings map, switches the theme mode to the merged setting and
// loads the language table of the merged language.
void loadApplicationSettings();
