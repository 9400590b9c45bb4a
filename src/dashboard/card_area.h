#pragma once

#include <QList>
#include <QScrollArea>

// The dashboard's cards that the user may see, arranged by the area's own width w:
// - above 1200: the summary cards in one row, equally wide, then a grid of the large cards;
// - above 800: the summary cards in two rows (employees and projects, contractors and accounts),
//   then the grid;
// - else one column: the summary cards, then the large cards 400 high.
// The grid has two columns of square cells 25 apart. Margins and gaps are 20; a row or grid without
// cards is left out with its gap. The cards are made once and only moved when the width changes.
class CardArea : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kMargin = 20;
    static constexpr int kGap = 20;
    static constexpr int kGridGap = 25;
    static constexpr int kSummaryHeight = 150;
    static constexpr int kLargeHeight = 400;
    static constexpr int kWide = 1200;
    static constexpr int kNarrow = 800;

    explicit CardArea(QWidget *parent = nullptr);

    // The cards shown, in display order.
    const QList<QWidget *> &cards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    QWidget *m_content;
    QList<QWidget *> m_summary;
    QList<QWidget *> m_large;
    QList<QWidget *> m_cards;
};
