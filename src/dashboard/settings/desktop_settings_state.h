#pragma once

#include "utils/observable.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The settings page's state: the open tab, the marked theme colour and the swatches.
class DesktopSettingsState : public QObject
{
    Q_OBJECT
public:
    static inline const QString kLocal = QStringLiteral("local");
    static inline const QString kCompany = QStringLiteral("company");

    explicit DesktopSettingsState(QObject *parent = nullptr);

    Observable<QString> selectedTab{kLocal};
    // The theme colour marked among the swatches (32-bit ARGB).
    Observable<quint32> selectedColor;
    const QList<QColor> &themeColors() const;
    // The tabs' titles in the language chosen last.
    QMap<QString, QString> tabTitles;
    // Reads the tabs' titles in the language chosen now.
    void retranslate();

    QString getTabTitle() const { return tabTitles.value(selectedTab.value()); }
    // Whether the user may open the company tab.
    static bool mayEditCompany();
    // Picks a swatch: marks it and makes it the program's theme colour.
    void selectColor(quint32 argb);
};
