#pragma once

#include <QFrame>

class FileExplorerState;
class ProgressRing;
class ProgressSpinner;
class QLabel;

// The card at the bottom of the explorer while a file is sent: a ring filling with the sent share
// and "Karşıya Yükleniyor...", then, once every byte is sent and the service is storing the file, a
// turning spinner and "İşleniyor...", over the file's name. Hidden while nothing is reported.
class UploadProgressCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kWidth = 380;

    enum class Shows { hidden, sending, processing };

    explicit UploadProgressCard(FileExplorerState &state, QWidget *parent = nullptr);

    Shows shows() const { return m_shows; }
    QString title() const;
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();

    FileExplorerState &m_state;
    ProgressRing *m_ring;
    ProgressSpinner *m_spinner;
    QLabel *m_title;
    QLabel *m_subtitle;
    Shows m_shows = Shows::hidden;
};
