#pragma once

#include <QFrame>

class FileExplorerState;
class QHBoxLayout;
class QScrollArea;
class QToolButton;

// The explorer's rounded bar: home, back (only below the root) and the folders from the root to the
// one shown, in a row that scrolls sideways. A tap on a folder goes back to it.
class ExplorerNavigationBar : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    explicit ExplorerNavigationBar(FileExplorerState &state, QWidget *parent = nullptr);

    QToolButton *homeButton() const { return m_home; }
    QToolButton *backButton() const { return m_back; }
    const QList<QToolButton *> &crumbButtons() const { return m_crumbButtons; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildCrumbs();

    FileExplorerState &m_state;
    QToolButton *m_home;
    QToolButton *m_back;
    QScrollArea *m_scroll;
    QWidget *m_crumbs;
    QHBoxLayout *m_crumbRow;
    QList<QToolButton *> m_crumbButtons;
};
