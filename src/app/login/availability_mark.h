#pragma once

#include <QVariantAnimation>
#include <QWidget>

class ProgressSpinner;

// The mark at the end of a field whose value the service checks: a small spinner while checking,
// then a green tick or a red cross that scales in; nothing before the first answer.
class AvailabilityMark : public QWidget
{
    Q_OBJECT
public:
    enum class Mark { none, checking, good, bad };

    explicit AvailabilityMark(QWidget *parent = nullptr);

    void setMark(Mark mark);
    Mark mark() const { return m_mark; }

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Mark m_mark = Mark::none;
    ProgressSpinner *m_spinner;
    QVariantAnimation m_scale;
};
