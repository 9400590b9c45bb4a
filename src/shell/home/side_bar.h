#pragma once

#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class SideBarEntry;

// The home frame's side bar: the logo, the entries the user may see, and a footer with the
// dark-mode and width buttons and the build's version; the entries and the footer scroll when the
// window is too low for them. 230 pixels wide in its wide form and 90 in its narrow one; the change
// is animated.
class SideBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 90;
    static constexpr int kExtendedWidth = 230;
    static constexpr int kAnimationMs = 300;

    // `onSelect` receives the fixed page index of a tapped entry.
    explicit SideBar(std::function<void(int page)> onSelect, QWidget *parent = nullptr);

    const QList<SideBarEntry *> &entries() const { return m_entries; }
    QToolButton *darkModeButton() const { return m_darkMode; }
    QToolButton *widthButton() const { return m_widthButton; }
    // The entries and the footer, which scroll under the logo in a low window.
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildFooter(QWidget *parent);
    void showSelection(int position);
    void animateWidth(bool extended);
    void applyWidth(int width);
    void arrangeFooter();
    void updateHeader();
    void retranslate();

    std::function<void(int)> m_onSelect;
    QList<SideBarEntry *> m_entries;
    QLabel *m_logo;
    QScrollArea *m_scroll = nullptr;
    QToolButton *m_darkMode = nullptr;
    QToolButton *m_widthButton = nullptr;
    QBoxLayout *m_footerButtons = nullptr;
    QBoxLayout *m_footer = nullptr;
    QLabel *m_version = nullptr;
    QVariantAnimation m_width;
};
