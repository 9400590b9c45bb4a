#pragma once

#include <QString>

#include <functional>

class QListView;
class QObject;
class QPoint;

// Sets up a tab's list of records as the tabs show them: uniform rows without a frame or a selection,
// scrolling by pixels, on the card's background, named `name` for assistive tools. A right-click
// (or the keyboard's menu key, for the current row) runs `openMenu` with the row and the global point
// where the menu belongs; `context` ends the connection.
void setUpRecordListView(QListView *list, const QString &name, const QObject *context,
                         std::function<void(int row, const QPoint &globalPos)> openMenu);
