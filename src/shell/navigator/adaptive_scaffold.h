#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

// The body layout of a page: a title bar with the page's actions, the main card between optional
// side cards, and a busy overlay that holds off all pointer input. On the phone layout only the
// title bar (with a back arrow on a pushed route) and the body show.
class AdaptiveScaffold : public QWidget
{
    Q_OBJECT
public:
    // Above this window width the side cards take their wide widths, whatever the page asks for.
    static constexpr int kWideWindow = 1600;
    static constexpr int kWideLeftWidth = 320;
    static constexpr int kWideRightWidth = 400;

    struct Fields
    {
        bool isLoading = false;
        QWidget *leftPanel = nullptr;
        QWidget *rightPanel = nullptr;
        QWidget *body = nullptr;
        QWidget *title = nullptr;
        QList<QWidget *> actions;
        bool showLeftPanel = false;
        bool showRightPanel = false;
        qreal leftPanelWidth = 0;
        qreal rightPanelWidth = 0;
    };

    explicit AdaptiveScaffold(const Fields &fields, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const;

    // The side cards; null when not shown.
    QWidget *leftCard() const { return m_leftCard; }
    QWidget *rightCard() const { return m_rightCard; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildTitleBar(bool phone);
    QWidget *makeCard(QWidget *content);
    void applySideWidths();
    void keepHidden(QWidget *view);

    Fields m_fields;
    QWidget *m_leftCard = nullptr;
    QWidget *m_rightCard = nullptr;
    QToolButton *m_phoneBack = nullptr;
    QWidget *m_busy;
};
