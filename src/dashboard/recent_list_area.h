#pragma once

#include <QStackedWidget>

class AwaitingServiceNote;
class NoData;

// The list area of a recent card: a centred progress indicator while the day loads, else the card's
// list page when something is shown, else `NoData`; or, for what could not be loaded, the note that
// the figures are awaited from the service.
class RecentListArea : public QStackedWidget
{
    Q_OBJECT
public:
    RecentListArea(QWidget *listPage, QWidget *parent = nullptr);

    void showFor(bool loading, bool anyShown);
    void showAwaitingService();
    bool isAwaitingService() const;

    QWidget *spinnerPage() const { return m_spinner; }
    QWidget *listPage() const { return m_list; }
    NoData *noData() const { return m_noData; }

private:
    QWidget *m_spinner;
    QWidget *m_list;
    NoData *m_noData;
    AwaitingServiceNote *m_note = nullptr;
};
