#pragma once

#include <QDialog>

#include <functional>

class CustomCloseButton;
class QPushButton;

// The confirmation before the selected timesheet entries are archived: "Sil" in red (enabled only
// with the right to delete records) and the shared close button. "Sil" runs `onDelete`, which calls
// its `done` once the request has ended, whatever the outcome; the dialog then closes.
class TimesheetsDeleteDialog : public QDialog
{
    Q_OBJECT
public:
    using OnDelete = std::function<void(std::function<void()> done)>;

    // Opens the dialog modally over the program window and returns at once; it deletes itself once
    // closed. `title` and `question` (with "{0}" for the count) replace the timesheet texts when
    // given.
    static TimesheetsDeleteDialog *show(int count, OnDelete onDelete, const QString &title = {},
                                        const QString &question = {});
    using QDialog::show;

    QPushButton *deleteButton() const { return m_delete; }
    CustomCloseButton *closeButton() const { return m_close; }

    // Does nothing while the request runs.
    void reject() override;

private:
    TimesheetsDeleteDialog(int count, OnDelete onDelete, QString title, QString question, QWidget *parent);

    OnDelete m_onDelete;
    bool m_busy = false;
    QPushButton *m_delete;
    CustomCloseButton *m_close;
};
