#pragma once

#include "dashboard/summary_figures.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

// What one summary card reads and how it looks: its list, the records it counts, its title, icon
// and colour. The four kinds differ in nothing else.
struct SummaryKind
{
    QString name; // the card's class name on the dashboard
    std::function<QString()> title;
    char32_t icon;
    QColor colour;
    // The figures of the card's list in a currency.
    std::function<SummaryFigures(const QString &currency)> figures;
    // Calls `changed` with every change of the card's list while `context` lives.
    std::function<void(QObject *context, std::function<void()> changed)> listen;

    static const SummaryKind &employees();
    static const SummaryKind &projects();
    static const SummaryKind &contractors();
    static const SummaryKind &accounts();
    // The kind of the dashboard card named `name`; null for another name.
    static const SummaryKind *byName(const QString &name);
};
