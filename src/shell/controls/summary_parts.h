#pragma once

#include "records/currency_sums.h"
#include "records/money.h"

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// An amount as the summary cards write it: the amount with the currency's symbol.
QString summaryMoney(Money amount, const QString &currency);
// Sums kept per currency as the cards write them: the headline currency's sum on the first line,
// each other currency with entries on a line of its own under it.
QString summaryMoneyLines(const CurrencySums &sums, const QString &headline);

// The column of a card's content, 16 pixels under the card's header row.
QVBoxLayout *summaryColumn(QWidget *content);
// A large bold headline added to the column, with 24 pixels under it; its colour comes with
// `setTextColour`.
QLabel *summaryHeadline(QVBoxLayout *column, QWidget *parent);
// The label's text colour (the cards set the primary colour on each refresh).
void setTextColour(QWidget *label, const QColor &colour);

// A small label over a bold amount, as the cards set two or three side by side.
class LabelledAmount : public QWidget
{
    Q_OBJECT
public:
    explicit LabelledAmount(QWidget *parent = nullptr);

    void setTexts(const QString &label, const QString &amount);
    // The amount's colour; the primary colour by default.
    void setAmountColour(const QColor &colour);
    QLabel *label() const { return m_label; }
    QLabel *amount() const { return m_amount; }

private:
    void applyTheme();

    QLabel *m_label;
    QLabel *m_amount;
    QColor m_colour;
};

// One centred line that shrinks its font down to 12 pixels to fit, then ends with an ellipsis.
class FittedLine : public QWidget
{
    Q_OBJECT
public:
    explicit FittedLine(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
