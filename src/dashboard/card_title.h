#pragma once

#include <QWidget>

#include <functional>

class QLabel;

// The title of a dashboard card: a symbol in its colour and the title in bold, re-read when the
// language changes and cut with an ellipsis when the card's other controls leave it too little room.
class CardTitle : public QWidget
{
    Q_OBJECT
public:
    CardTitle(char32_t icon, const QColor &colour, std::function<QString()> text, QWidget *parent = nullptr);

    QString text() const { return m_full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTexts();

    void elide();

    std::function<QString()> m_text;
    QString m_full;
    QLabel *m_symbol;
    QLabel *m_title;
};
