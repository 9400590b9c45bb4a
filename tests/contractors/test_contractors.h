#pragma once

#include <QObject>

// The contractor screens: the contractors page and its rows, the contractor form, the profile panel,
// the contractor's page with its project links, the page of a contractor's project link and its
// payments tab, against the real service on a loopback port.
class TestContractors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // contractor_form_tests.cpp
    void newContractorThenEdit();
    void subUserWithContractorsKeyStores();
    void windowsByRecord();
    void nameCheck_data();
    void nameCheck();
    void refusedSaveKeepsWindow();
    void phoneRows();

    // profile_tests.cpp
    void contractorRows_data();
    void contractorRows();
    void refusedAddressShowsNothing();
    void linkMode();
    void textsFollowLanguage();

    // link_page_tests.cpp
    void loadsGoOutTogether();
    void pushDuringLoadWaitsForIt();
    void pushesOfOthersChangeNothing();
    void linkAndContractorPushes();
    void reloadAfterReconnection();
    void failedLoadAwaits();
    void restartKeepsTheTab_data();
    void restartKeepsTheTab();
    void twoPagesBothRefresh();

    // payments_tests.cpp
    void paymentsModel();
    void menuByRoles_data();
    void menuByRoles();
    void paymentThroughFormUpdatesBalance();
    void editedPaymentShowsOnce();
    void deleteOnlyWhenConfirmed();
    void paymentsNewestFirstAlways();

    // contractor_page_tests.cpp
    void contractorPageFollowsPushes();
    void contractorPageLoads();
    void addLinkDialog();
    void removeLink();

    // contractors_page_tests.cpp
    void contractorsListSearchAndSort();
    void contractorsPageFollowsPushes();
    void activationWaitsForPush();
    void pagesFollowLanguage();

    // contractor_row_tests.cpp
    void contractorRow_data();
    void contractorRow();
    void rowChipsWrap_data();
    void rowChipsWrap();
    void rowChipsOpenPhoneLinks();
};
