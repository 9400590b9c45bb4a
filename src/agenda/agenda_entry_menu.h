#pragma once

#include <QPoint>

#include <functional>

class QWidget;

// The right-click menu of a calendar entry and the question before it is deleted, shared by both
// calendars.
namespace AgendaEntryMenu {

// "Çoğalt" and "Sil" at `globalPos`.
void show(QWidget *parent, const QPoint &globalPos, std::function<void()> onDuplicate,
          std::function<void()> onDelete);
// "Öğeyi Sil": only "Sil" runs `onDelete`.
void confirmDelete(std::function<void()> onDelete);

} // namespace AgendaEntryMenu
