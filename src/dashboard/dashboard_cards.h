#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

// The eight dashboard cards in display order: the four summary cards, then the four large cards,
// each with the permission key that lets a user see it.
struct DashboardCardInfo
{
    QString name; // the card view's class name, also its object name
    QString permission;
    bool summary;
};

const QList<DashboardCardInfo> &dashboardCards();

// The content of the card named `name`, made once when the card area is built; null for a card
// whose content is not built yet.
QWidget *buildDashboardCard(const QString &name, QWidget *parent);

// A card's frame: a rounded box in the theme's container colour around the card's content, when it
// has one.
class DashboardCardFrame : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardCardFrame(const QString &name, QWidget *parent = nullptr);

    // The card's content; null when it is not built yet.
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_content;
    // The box, drawn once per size and theme: a card repaints its frame with every frame of its
    // highlight rings.
    QPixmap m_box;
    QColor m_fill;
    QColor m_outline;
};
