#pragma once

#include <QWidget>

class DesktopNavigatorController;
class FlowLayout;

// The header's trail of a page frame: " / " and one crumb per detail page with chevrons between
// them, on one baseline, wrapping onto further lines. Tapping a crumb goes back to its page.
class BreadcrumbBar : public QWidget
{
    Q_OBJECT
public:
    explicit BreadcrumbBar(DesktopNavigatorController *controller, QWidget *parent = nullptr);

    // Puts the texts of the first line this far below the top (the header title's baseline).
    void setBaseline(int baseline);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void rebuild();

    DesktopNavigatorController *m_controller;
    FlowLayout *m_flow;
};
