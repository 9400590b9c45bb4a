#pragma once

#include <QWidget>

class QLabel;

// The empty-state placeholder: a 64-pixel symbol and "Veri Yok", centred, at 30 % opacity.
class NoData : public QWidget
{
    Q_OBJECT
public:
    explicit NoData(QWidget *parent = nullptr);

    QString text() const;

private:
    void applyTexts();

    QLabel *m_symbol;
    QLabel *m_text;
};
