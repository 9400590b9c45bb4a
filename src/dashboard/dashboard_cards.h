#pragma once

#include <QList>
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

// A card's frame until its content is built: a rounded box in the theme's container colour.
class DashboardCardFrame : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardCardFrame(const QString &name, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
