#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class ExpenseChip;

// The strip of expense categories at the top of the ledger forms: one chip per category in the
// table's order, scrolled sideways by the mouse wheel. It keeps one value selected (the initial
// value, else the first category) and reports it once after it is first shown, then again at every
// tap, also a tap on the chip already selected. An initial value that is no category marks no chip
// and is reported as it stands. The initial value is read only here: the strip keeps its own choice.
class ExpenseSelectionWidget : public QScrollArea
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QString &value)>;

    ExpenseSelectionWidget(Callback onSelected, const std::optional<QString> &initialValue,
                           QWidget *parent = nullptr);

    const QString &selectedValue() const { return m_selected; }
    const QList<ExpenseChip *> &chips() const { return m_chips; }
    ExpenseChip *chip(const QString &value) const;

    // Selects the chip's value and reports it, as a tap does.
    void tap(const QString &value);

protected:
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    Callback m_onSelected;
    QString m_selected;
    QList<ExpenseChip *> m_chips;
    bool m_reported = false;
    QVariantAnimation m_scroll;
};
