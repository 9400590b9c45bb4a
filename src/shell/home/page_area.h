#pragma once

#include "shell/home/home_pages.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QStackedLayout;

// The home frame's page area: one of the nine pages at a time, switched at once (there is no
// swiping between pages). The shown page and its two neighbours are kept built; the others are
// built when they come near and released when they are left far behind. A page that is built to
// be shown enters with the page entrance.
class PageArea : public QWidget
{
    Q_OBJECT
public:
    explicit PageArea(QWidget *parent = nullptr);

    void showPage(int index);
    int currentIndex() const { return m_current; }
    // The built page at `index`, or null.
    QWidget *page(int index) const;

private:
    QStackedLayout *m_stack;
    std::array<QWidget *, HomePages::kCount> m_slots{};
    std::array<QPointer<QWidget>, HomePages::kCount> m_pages;
    int m_current = -1;
};
