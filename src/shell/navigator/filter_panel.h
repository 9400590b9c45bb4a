#pragma once

#include "utils/observable.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class NavigatorMenu;

// The right panel of a list page: one side-panel tile per filter with its count, the tile of the
// page's current filter selected; a tap sets the filter. The titles follow a change of language.
class FilterPanel : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QString filter;
        char32_t icon; // a Material icon's code point
    };
    using Title = std::function<QString(const QString &filter)>;

    FilterPanel(const QList<Entry> &entries, Title title, Observable<QString> &filter,
                QWidget *parent = nullptr);

    // The tile of a filter; null for one the panel does not offer.
    NavigatorMenu *tile(const QString &filter) const { return m_tiles.value(filter); }
    void setCount(const QString &filter, int count);
    void retranslate();

private:
    Title m_title;
    QHash<QString, NavigatorMenu *> m_tiles;
};
