/*
 * Keeps one slot widget per home page in a stacked layout and fills the slots on demand. showPage
 * builds the chosen page and its direct neighbours through HomePages::create, releases every other
 * built page, then switches the stack. Pages are held by QPointer, so page() gives null once a
 * page is gone.
 */
#include "shell/home/page_area.h"

#include "shell/navigator/page_entrance.h"

#include <QStackedLayout>
#include <QVBoxLayout>

PageArea::PageArea(QWidget *parent) : QWidget(parent), m_stack(new QStackedLayout(this))
{
    // Every index gets its own slot up front, so stack index equals page index. The zero-margin
    // layout lets the page fill its slot.
    for (QWidget *&slot : m_slots) {
        slot = new QWidget(this);
        auto *layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(slot);
    }
}

QWidget *PageArea::page(int index) const
{
    return index >= 0 && index < HomePages::kCount ? m_pages[index].data() : nullptr;
}

void PageArea::showPage(int index)
{
    // The first call always passes this check, because m_current starts at -1.
    if (index < 0 || index >= HomePages::kCount || index == m_current)
        return;
    m_current = index;
    bool freshlyBuilt = false;
    for (int i = 0; i < HomePages::kCount; ++i) {
        // Example: showing page 4 keeps 3, 4 and 5. At page 0 only 0 and 1 are kept.
        const bool kept = std::abs(i - index) <= 1;
        if (kept && !m_pages[i]) {
            m_pages[i] = HomePages::create(i, m_slots[i]);
            m_slots[i]->layout()->addWidget(m_pages[i]);
            // Only building the shown page itself triggers the entrance; a neighbour built in
            // passing does not.
            freshlyBuilt = freshlyBuilt || i == index;
        } else if (!kept && m_pages[i]) {
            // Released once the current event is done: the switch may come from a handler inside it.
            QWidget *left = m_pages[i];
            m_pages[i] = nullptr;
            m_slots[i]->layout()->removeWidget(left);
            left->hide();
            left->deleteLater();
        }
    }
    m_stack->setCurrentIndex(index);
    if (freshlyBuilt) {
        // Lays out the slot now, so the new page has its geometry before the entrance plays on it.
        m_slots[index]->layout()->activate();
        PageEntrance::play(m_pages[index]);
    }
}
