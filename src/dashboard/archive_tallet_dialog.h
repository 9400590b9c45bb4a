#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

// The confirmation before the selected timesheet entries are archived: "Seçili Talletları Sil", the
// number of entries, a red "Sil" (enabled only for users who may delete ledger records) and "Kapat".
// "Sil" runs `onArchive` with a callback that closes the dialog once the archive has ended; "Kapat",
// Escape and the window's close button only close it.
class ArchiveTalletDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens the dialog modally over the program window and returns at once; it deletes itself once
    // closed.
    static ArchiveTalletDialog *show(int count, std::function<void(std::function<void()> close)> onArchive);
    using QDialog::show;

    QPushButton *archiveButton() const { return m_archive; }
    QPushButton *closeButton() const { return m_close; }

private:
    ArchiveTalletDialog(int count, std::function<void(std::function<void()> close)> onArchive,
                        QWidget *parent);

    QPushButton *m_archive;
    QPushButton *m_close;
};
