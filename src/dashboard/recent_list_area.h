#pragma once

#include "shell/controls/awaiting_service_note.h"

#include <QStackedWidget>

class NoData;

// The list area of a recent card: a centred progress indicator while the day loads, else the card's
// list page when something is shown, else `NoData`; or, for what could not be loaded, the note that
// it is awaited from the service.
class RecentListArea : public QStackedWidget
{
    Q_OBJECT
public:
    // `awaited`: what the note says is awaited (the records of a list, the figures of a chart).
    RecentListArea(QWidget *listPage, QWidget *parent = nullptr,
                   AwaitingServiceNote::Awaited awaited = AwaitingServiceNote::Awaited::figures);

    void showFor(bool loading, bool anyShown);
    // The records of a list, not loaded: awaited, never "no data".
    void showFor(bool loading, bool awaitingService, bool anyShown);
    void showAwaitingService();
    bool isAwaitingService() const;

    QWidget *spinnerPage() const { return m_spinner; }
    QWidget *listPage() const { return m_list; }
    NoData *noData() const { return m_noData; }
    // The note, once shown.
    AwaitingServiceNote *awaitingNote() const { return m_note; }

private:
    QWidget *m_spinner;
    QWidget *m_list;
    NoData *m_noData;
    AwaitingServiceNote *m_note = nullptr;
    AwaitingServiceNote::Awaited m_awaited;
};
