#pragma once

#include <QDialog>

#include <functional>

class CustomCloseButton;
class CustomSaveButton;
class ProgressSpinner;

// A modal dialog with a title, an optional message, any content (often a small form) and the
// buttons "Kaydet" and "Kapat". "Kaydet" runs the confirm operation with a spinner in its place;
// the dialog never closes itself: the operation closes it when it succeeded. While the operation
// runs, "Kapat" and the Escape key do nothing, so it never runs twice at once.
class CustomConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 480;
    static constexpr int kMaxContentHeight = 560;

    // The confirm operation. It calls `done` once it has finished, successfully or not, and closes
    // `dialog` when it succeeded; it reports its own failures.
    using OnConfirm = std::function<void(CustomConfirmDialog *dialog, std::function<void()> done)>;

    // Opens the dialog modally over the program window and returns at once. The dialog takes
    // ownership of `content`.
    static CustomConfirmDialog *show(const QString &title, const QString &message, QWidget *content,
                                     OnConfirm onConfirm);
    using QDialog::show;

    bool isBusy() const { return m_busy; }
    void handleOkButtonClick();

    CustomSaveButton *saveButton() const { return m_save; }
    CustomCloseButton *closeButton() const { return m_close; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    CustomConfirmDialog(const QString &title, const QString &message, QWidget *content, OnConfirm onConfirm,
                        QWidget *parent);

    void setBusy(bool busy);

    OnConfirm m_onConfirm;
    bool m_busy = false;
    CustomSaveButton *m_save;
    CustomCloseButton *m_close;
    ProgressSpinner *m_spinner;
};
