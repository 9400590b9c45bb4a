#pragma once

#include <QVariantAnimation>
#include <QWidget>

// The multiplier beside a part's hours: "x" and the multiplier without trailing zeros, bold on the
// secondary container colour. It pulses for one second when first shown and on each new multiplier.
class MultiplierBadge : public QWidget
{
    Q_OBJECT
public:
    explicit MultiplierBadge(QWidget *parent = nullptr);

    void setMultiplier(double multiplier);
    QString text() const { return m_text; }
    bool isPulsing() const { return m_pulse.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QFont badgeFont() const;

    QString m_text;
    QVariantAnimation m_pulse; // scale of the badge
};
