#pragma once

#include <QColor>
#include <QString>

#include <functional>

class CustomConfirmDialog;

// The explorer's dialogs. Each closes itself before it hands the user's choice over, so that a
// request sent from the choice finds no dialog open; closing it in any other way chooses nothing.
namespace EntryDialogs {

// "Klasör Ekle": a required folder name and the colour circles, orange chosen first.
CustomConfirmDialog *newFolder(std::function<void(const QString &name, const QColor &color)> onSave);
// "Yeniden Adlandır": a required new name starting as `startName`.
CustomConfirmDialog *rename(const QString &startName, std::function<void(const QString &name)> onSave);
// "Klasör Rengini Değiş": the colour circles starting at `start`.
CustomConfirmDialog *folderColor(const QColor &start, std::function<void(const QColor &color)> onSave);
// "Sil", asking about a folder or a file.
CustomConfirmDialog *deleteEntry(bool folder, std::function<void()> onConfirm);

} // namespace EntryDialogs
