#pragma once

#include <QWidget>

class QLabel;

// The titled frame of every summary card: on the surface-container colour with 16 pixels inside, a
// header row (the icon in a tinted rounded box, 12 pixels, the title) and directly under it the
// card's content, as tall as that content. Holds no state and offers no action.
class BaseSummaryCard : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `child` (may be null: the header row alone).
    BaseSummaryCard(QWidget *child, char32_t icon, const QString &title, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    QString title() const;
    // The title in place, for a change of language.
    void setTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    QWidget *m_child;
    char32_t m_icon;
    QLabel *m_iconBox;
    QLabel *m_title;
};
