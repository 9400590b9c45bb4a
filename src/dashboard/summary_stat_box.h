#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// One of the two small boxes of a summary card: the count in a round badge of the box's colour, the
// label beside it and the amount below, on a tint of the colour. The box is drawn once into a picture
// and copied from it until its content, size, font or palette changes: the card's highlight rings
// repaint it many times a second while it stays the same.
class SummaryStatBox : public QWidget
{
    Q_OBJECT
public:
    explicit SummaryStatBox(QWidget *parent = nullptr);

    void setContent(const QString &label, int count, const QString &amount, const QColor &colour,
                    const QColor &amountColour);

    QString label() const { return m_label; }
    int count() const { return m_count; }
    QString amount() const { return m_amount; }
    QColor amountColour() const { return m_amountColour; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void draw(QPainter &painter) const;

    QString m_label;
    int m_count = 0;
    QString m_amount;
    QColor m_colour;
    QColor m_amountColour;
    QPixmap m_picture;
};
