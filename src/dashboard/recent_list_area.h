#pragma once

#include <QStackedWidget>

class NoData;

// The list area of a recent card: a centred progress indicator while the day loads, else the card's
// list page when something is shown, else `NoData`.
class RecentListArea : public QStackedWidget
{
    Q_OBJECT
public:
    RecentListArea(QWidget *listPage, QWidget *parent = nullptr);

    void showFor(bool loading, bool anyShown);

    QWidget *spinnerPage() const { return m_spinner; }
    QWidget *listPage() const { return m_list; }
    NoData *noData() const { return m_noData; }

private:
    QWidget *m_spinner;
    QWidget *m_list;
    NoData *m_noData;
};
