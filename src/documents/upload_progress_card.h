#pragma once

#include "utils/observable.h"

#include <QFrame>

class ProgressRing;
class ProgressSpinner;
class QLabel;

// The card of an explorer or an attachment strip while a file is sent: a ring filling with the sent share
// and "Karşıya Yükleniyor...", then, once every byte is sent and the service is storing the file, a
// turning spinner and "İşleniyor...", over the file's name. Hidden while nothing is reported.
class UploadProgressCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kWidth = 380;

    enum class Shows { hidden, sending, processing };

    UploadProgressCard(Observable<qint64> &total, Observable<qint64> &sent, Observable<QString> &name,
                       QWidget *parent = nullptr);

    Shows shows() const { return m_shows; }
    QString title() const;
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();

    Observable<qint64> &m_total;
    Observable<qint64> &m_sent;
    Observable<QString> &m_name;
    ProgressRing *m_ring;
    ProgressSpinner *m_spinner;
    QLabel *m_title;
    QLabel *m_subtitle;
    Shows m_shows = Shows::hidden;
};
