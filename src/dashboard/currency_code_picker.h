#pragma once

#include <QColor>
#include <QComboBox>

#include <functional>

// A small, dense drop-down of the five currency codes in display order, in a box with a thin border
// of its colour; the chosen code is bold in that colour, in the box and in the list. A choice by the
// user is handed to `onChosen`; the owner keeps the choice and calls `setCode`.
class CurrencyCodePicker : public QComboBox
{
    Q_OBJECT
public:
    CurrencyCodePicker(const QString &code, std::function<QColor()> colour,
                       std::function<void(const QString &code)> onChosen, QWidget *parent = nullptr);

    QString code() const { return currentText(); }
    void setCode(const QString &code);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void markChosen();

    std::function<QColor()> m_colour;
};
