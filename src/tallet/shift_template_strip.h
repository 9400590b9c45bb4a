#pragma once

#include "records/shift_template_item.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class ShiftTemplateCard;

// The horizontal strip of the user's template cards, in the order of his document, followed by the
// "Yeni Kısayol" card (alone and centred when he has none). A card is moved only by dragging its
// handle onto another place of the strip.
class ShiftTemplateStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 250;

    explicit ShiftTemplateStrip(QWidget *parent = nullptr);

    void setTemplates(const QList<ShiftTemplateItem> &templates);

    // The templates shown, in their order.
    const QList<ShiftTemplateItem> &templates() const { return m_templates; }
    const QList<ShiftTemplateCard *> &cards() const { return m_cards; }
    QWidget *newCard() const { return m_newCard; }

    // The drop of the card at `from` on the place `to` (counted before the move).
    void drop(int from, int to);

Q_SIGNALS:
    void applyRequested(const ShiftTemplateItem &item);
    void menuRequested(int position, const QPoint &globalPos);
    void newRequested();
    void moveRequested(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void restyle();
    int placeAt(const QPoint &pos) const;
    void retranslate();

    QScrollArea *m_scroll;
    QWidget *m_row;
    QHBoxLayout *m_layout;
    QList<ShiftTemplateItem> m_templates;
    QList<ShiftTemplateCard *> m_cards;
    QWidget *m_newCard = nullptr;
};
