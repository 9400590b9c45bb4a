/*
 * Switches a recent card's list area between stacked pages: a spinner page, the given list page
 * and a no-data page are added at construction, and the awaiting-service note is created on first
 * need and kept afterwards. showFor picks the page from the load flags each time they change.
 */
#include "dashboard/recent_list_area.h"

#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/no_data.h"
#include "shell/controls/progress_spinner.h"
#include "shell/style/theme.h"

#include <QVBoxLayout>

RecentListArea::RecentListArea(QWidget *listPage, QWidget *parent, AwaitingServiceNote::Awaited awaited)
    : QStackedWidget(parent), m_spinner(new QWidget(this)), m_list(listPage), m_noData(new NoData(this)),
      m_awaited(awaited)
{
    auto *spinner = new ProgressSpinner(36, 4, Theme::scheme().primary, m_spinner);
    // The spinner is the receiver, so the connection ends with it; it takes the new primary colour
    // on each theme change.
    connect(&Theme::instance(), &Theme::changed, spinner,
            [spinner] { spinner->setColor(Theme::scheme().primary); });
    auto *centre = new QVBoxLayout(m_spinner);
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    addWidget(m_spinner);
    addWidget(m_list);
    addWidget(m_noData);
}

void RecentListArea::showFor(bool loading, bool anyShown)
{
    // Loading wins over everything; otherwise any shown row picks the list page.
    setCurrentWidget(loading ? m_spinner : anyShown ? m_list : static_cast<QWidget *>(m_noData));
}

void RecentListArea::showFor(bool loading, bool awaitingService, bool anyShown)
{
    // Awaiting service counts only once loading ends, so the spinner still shows during a retry.
    if (!loading && awaitingService)
        showAwaitingService();
    else
        showFor(loading, anyShown);
}

bool RecentListArea::isAwaitingService() const
{
    return m_note && currentWidget() == m_note;
}

void RecentListArea::showAwaitingService()
{
    if (!m_note) {
        m_note = new AwaitingServiceNote(this, m_awaited);
        addWidget(m_note);
    }
    setCurrentWidget(m_note);
}
