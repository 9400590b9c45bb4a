#pragma once

#include <QObject>

// The employees page as a sub-user sees it: with its key the page and its form store an employee
// end to end; without it nothing of the page is offered.
class TestEmployeePermissions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void personnelKeyLetsTheFormStore();
    void withoutPersonnelKeyPageIsNotOffered();
};
