#include "shell/controls/record_list_view.h"

#include <QListView>

void setUpRecordListView(QListView *list, const QString &name, const QObject *context,
                         std::function<void(int row, const QPoint &globalPos)> openMenu)
{
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->viewport()->setAutoFillBackground(false);
    list->setAccessibleName(name);
    QObject::connect(list, &QListView::customContextMenuRequested, context,
                     [list, openMenu = std::move(openMenu)](const QPoint &pos) {
                         QModelIndex index = list->indexAt(pos);
                         QPoint at = list->viewport()->mapToGlobal(pos);
                         if (!index.isValid()) {
                             // The keyboard's menu key: the menu of the current row, at that row.
                             index = list->currentIndex();
                             at = list->viewport()->mapToGlobal(list->visualRect(index).center());
                         }
                         if (index.isValid())
                             openMenu(index.row(), at);
                     });
}
