#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
struct LedgerModel;

// One payment as a row: a payments symbol on a green circle, the date and time, the capitalised
// description, the name of the account end (the paying account, or the receiving one when the payment
// comes from a project) and the amount in the payment's own currency. The lists draw their rows with
// `paint`; the widget shows one row on its own (in the delete confirmation) and reacts to a click
// only when interactive.
class ProjectPaymentListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 76;

    ProjectPaymentListItem(std::shared_ptr<const LedgerModel> entry, bool selected, bool interactive,
                           std::function<void()> onTap, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRect &rect, const LedgerModel &entry, bool selected);

    // What sets one ledger row apart from another: the badge and the line under the date.
    struct Look
    {
        QColor badge;
        char32_t icon;
        QString secondLine; // none when empty
        QString accountName;
    };
    // A ledger row: the badge, the date and time, the second line, the account line and the amount
    // in the entry's own currency.
    static void paintLedgerRow(QPainter &painter, const QRect &rect, const LedgerModel &entry, bool selected,
                               const Look &look);

    // The texts of a row.
    static QString dateText(const LedgerModel &entry);
    static QString description(const LedgerModel &entry);
    static QString accountName(const LedgerModel &entry);
    static QString amountText(const LedgerModel &entry);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<const LedgerModel> m_entry;
    bool m_selected;
    bool m_interactive;
    std::function<void()> m_onTap;
};
