#pragma once

#include <QPointer>
#include <QWidget>

class ToastLayer;

// The mark of a program that has lost the service: a small pill at the top of the home frame,
// "Çevrimdışı: sunucuya yeniden bağlanılıyor…", shown from the moment the push channel drops until
// it is open again (saying why, when the service refused it for the company's many connections).
// It lies over the pages and the inner windows and lets every click through; it takes the theme's
// error colours and the user's language as they change. It keeps below the header of the page
// shown, so that the page's title and breadcrumb stay readable, and below any button it would cover
// there (a tool row under the header), and has the window's toasts start below itself (below that
// header while it is hidden).
class OfflineMark : public QWidget
{
    Q_OBJECT
public:
    explicit OfflineMark(QWidget *frame);
    ~OfflineMark() override;

    QString text() const { return m_text; }
    // Raises the shown mark over windows raised since.
    void keepOnTop();
    // Places the mark and the toasts below the header of the page shown now (after a page switch).
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void follow();
    // The bottom of the header of the page shown, in the frame; 0 while none shows.
    int headerBottom();
    // The bottom of the lowest shown button that `area` (in the frame) covers; -1 when none.
    int buttonsBottom(const QRect &area);
    void placeToasts();

    QString m_text;
    QPointer<ToastLayer> m_toasts;
};
