#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

// The confirmation before a record is deleted: a title, a message and, 16 pixels below it, a
// non-reacting copy of the record's row, with "İptal" and the filled "Sil". Only "Sil" runs the
// delete; Escape, the window's close button or "İptal" close it without doing anything.
class DeleteConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kBodyWidth = 400;

    // Opens the dialog modally over the program window and returns at once. The dialog takes
    // `preview` (may be null) and deletes itself once closed.
    static DeleteConfirmDialog *show(const QString &title, const QString &message, QWidget *preview,
                                     std::function<void()> onDelete);
    // The same for a delete that waits for its answer: "Sil" runs `onDelete` with `done`, the dialog
    // closing on done(true) and staying open, "Sil" usable again, on done(false).
    using Finish = std::function<void(bool succeeded)>;
    static DeleteConfirmDialog *showUntilDone(const QString &title, const QString &message, QWidget *preview,
                                              std::function<void(Finish done)> onDelete);
    using QDialog::show;

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    DeleteConfirmDialog(const QString &title, const QString &message, QWidget *preview,
                        std::function<void()> onDelete, QWidget *parent);

    QPushButton *m_cancel;
    QPushButton *m_delete;
};
