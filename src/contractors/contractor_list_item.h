#pragma once

#include "shell/controls/list_row_paint.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <memory>

class QPainter;
struct ContractorModel;

// One contractor as a row of the contractors page: the green avatar (with a red marker when the
// contractor is passive), the capitalised name, the description, one chip per stored phone number
// and the balance in the contractor's default currency with its stored sign. The list draws its
// rows with `paint`; the widget shows one row on its own as the read-only copy in the activation
// confirmation, where only the phone chips react.
class ContractorListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 88;

    using Background = ListRowPaint::Background;

    // A phone chip: where it is drawn, its text and the number it dials (none for "+n").
    struct Chip
    {
        QRect rect;
        QString label;
        QString number;
    };

    explicit ContractorListItem(std::shared_ptr<const ContractorModel> contractor, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRect &rect, const ContractorModel &contractor,
                      Background background);
    // The chips of the row drawn in `rect`: the non-empty numbers in list order, wrapping onto as
    // many lines as the row has room for; a chip "+n" for the rest carries no number.
    static QList<Chip> chips(const QRect &rect, const ContractorModel &contractor);
    // The number of the chip at `pos`; empty when no chip with a number is there.
    static QString numberAt(const QRect &rect, const ContractorModel &contractor, const QPoint &pos);
    // Hands the number's "tel:" link to the program's URL opener.
    static void launchUrl(const QString &number);

    static QString title(const ContractorModel &contractor);
    static QString subtitle(const ContractorModel &contractor);
    // The balance in the default currency ("TRY" when none), signed as stored; empty without balance.
    static QString getFormattedBalance(const ContractorModel &contractor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<const ContractorModel> m_contractor;
};
