#pragma once

#include <QObject>

// The proposal form (defaults, totals, checks, the work-item editor, the detail previews, keys) and
// the project's proposals tab, against the real service on a loopback port.
class TestProposals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // proposal_form_tests.cpp
    void markdownLines_data();
    void markdownLines();
    void readDecimal_data();
    void readDecimal();
    void newProposalDefaults();
    void clientBlockTakesProjectContacts_data();
    void clientBlockTakesProjectContacts();
    void longTextsWrapInsideTheForm();
    void totalsFollowItemsAndTax();
    void itemLineShowsWhatIsStored_data();
    void itemLineShowsWhatIsStored();
    void pickedDateIsLocalMidnightSeconds();
    void checksBlockTheSave_data();
    void checksBlockTheSave();
    void detailEditorsCheckOnlyWhileOpen();
    void itemEditorMovesAndRemoves();
    void refusedSaveKeepsEverything();
    void taxTabGoesBackToTheName();

    // proposal_tab_tests.cpp
    void rowsModelFollowsList();
    void savedProposalsLandAndHighlight();
    void subUserWithProjectsKeySaves();
    void storedProposalOpensInProjectCurrency();
    void refusedDeleteLeavesProposal();
    void tapSelectsAndPreviews();
};
