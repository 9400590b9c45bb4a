#pragma once

#include <QWidget>

// The mark of a program that has lost the service: a small pill at the top of the home frame,
// "Çevrimdışı: sunucuya yeniden bağlanılıyor…", shown from the moment the push channel drops until
// it is open again (saying why, when the service refused it for the company's many connections).
// It lies over the pages and the inner windows and lets every click through; it takes the theme's
// error colours and the user's language as they change.
class OfflineMark : public QWidget
{
    Q_OBJECT
public:
    explicit OfflineMark(QWidget *frame);

    QString text() const { return m_text; }
    // Raises the shown mark over windows raised since.
    void keepOnTop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void place();
    void follow();

    QString m_text;
};
