#pragma once

#include <QWidget>

// A one-line plain text that shrinks its font down to a smallest pixel size when it does not fit
// and then ends with an ellipsis.
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Below the font's own size; 0 (the default) never shrinks.
    void setMinimumPixelSize(int pixelSize);
    void setColor(const QColor &colour);
    void setAlignment(Qt::Alignment alignment);

    // The text as it is drawn now (possibly elided) and the pixel size it is drawn in.
    QString shownText() const;
    int shownPixelSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont fittingFont() const;

    QString m_text;
    int m_minimumPixelSize = 0;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
