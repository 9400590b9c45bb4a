/*
 * Builds one NavigatorMenu tile per entry, keyed by filter in m_tiles, and keeps their selection
 * in step with the shared filter observable. A tap only writes the tile's key into the observable;
 * the listener then reselects every tile, so selection always goes through the observable. The
 * title function is kept so that retranslate can relabel the tiles.
 */
#include "shell/navigator/filter_panel.h"

#include "shell/navigator/navigator_menu.h"

#include <QVBoxLayout>

FilterPanel::FilterPanel(const QList<Entry> &entries, Title title, Observable<QString> &filter,
                         QWidget *parent)
    : QWidget(parent), m_title(std::move(title))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(2);
    for (const Entry &entry : entries) {
        const QString key = entry.filter;
        auto *tile = new NavigatorMenu(
            filter.value() == key, m_title(key), QStringLiteral("0"), std::nullopt,
            NavigatorMenu::iconLabel(entry.icon), [&filter, key] { filter.set(key); }, this);
        tile->setObjectName(key);
        tile->setAccessibleName(m_title(key));
        m_tiles.insert(key, tile);
        column->addWidget(tile);
    }
    column->addStretch(1);
    filter.listen(this, [this](const QString &current) {
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
            it.value()->setSelected(it.key() == current);
    });
}

void FilterPanel::setCount(const QString &filter, int count)
{
    // A filter without a tile is ignored.
    if (NavigatorMenu *entry = tile(filter))
        entry->setValue(QString::number(count));
}

void FilterPanel::retranslate()
{
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        const QString title = m_title(it.key());
        // In place: the panel keeps its widgets across a change of language.
        it.value()->setLabel(title);
    }
}
