#pragma once

#include "utils/observable.h"

#include <QList>
#include <QObject>

// Which sign-in sub-page shows, and the way back through the ones shown before.
class LoginHomeState : public QObject
{
    Q_OBJECT
public:
    enum Page {
        welcome = 0,
        managerSignIn = 1,
        registration = 2,
        forgottenPassword = 3,
        subUserSignIn = 4,
        passwordReset = 5
    };

    using QObject::QObject;

    Observable<int> &currentPage() { return m_currentPage; }
    const QList<int> &history() const { return m_history; }

    // Shows `page` afresh and remembers it.
    void _navigateTo(int page);
    // Returns to the page shown before, or to the welcome card; nothing on the welcome card.
    void _onBackPressed();

Q_SIGNALS:
    // The page shown now was asked for again and must start afresh.
    void pageRenewed(int page);

private:
    Observable<int> m_currentPage{welcome};
    QList<int> m_history;
};
