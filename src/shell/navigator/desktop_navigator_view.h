#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class DesktopNavigatorController;
class QLabel;
class QStackedLayout;
class QToolButton;

// The frame of a home-frame page: a header with the back button, the root title, the breadcrumb
// of the stacked detail pages and the page's header controls, over the root content with the
// detail pages stacked on it (only the top one shows). At most 1500 pixels wide, centred.
class DesktopNavigatorView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 70;
    static constexpr int kMaxWidth = 1500;
    static constexpr int kMargin = 15;

    DesktopNavigatorView(QWidget *child, const QString &title, const QList<QWidget *> &actions,
                         DesktopNavigatorController *controller, QWidget *parent = nullptr);

    DesktopNavigatorController *controller() const { return m_controller; }
    QWidget *rootChild() const { return m_child; }
    // The detail page shown on top, or null while the root content shows.
    QWidget *topPage() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader(const QList<QWidget *> &actions);
    void syncHeader();
    void syncLayers();

    DesktopNavigatorController *m_controller;
    QWidget *m_child;
    QWidget *m_body;
    QStackedLayout *m_bodyStack;
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QList<QPointer<QWidget>> m_layers; // one per shown detail page, bottom first
};
