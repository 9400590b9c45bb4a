#pragma once

#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QObject>
#include <QSet>
#include <QString>

// What the project's timesheets tab holds while it is shown: the search text with the entries it
// found (a copy that stays as it is while the text stands), the selection mode and the selected
// entries' ids. Leaving the tab drops it.
class ProjectTimesheetsState : public QObject
{
    Q_OBJECT
public:
    explicit ProjectTimesheetsState(RecordList<LedgerModel> &timesheets, QObject *parent = nullptr);

    // The page's list, and the entries the search found.
    RecordList<LedgerModel> &timesheets() { return m_timesheets; }
    RecordList<LedgerModel> &found() { return m_found; }
    bool isSearching() const { return !m_searchText.isEmpty(); }
    const QString &searchText() const { return m_searchText; }
    // The entries shown now: those found while a search text stands, else the page's list.
    const QList<std::shared_ptr<LedgerModel>> &shown() const;

    Observable<bool> &selectionMode() { return m_selectionMode; }
    // Changes with every change of the selection.
    Observable<QSet<QString>> &selectedIds() { return m_selected; }

    // A non-empty text finds the entries whose employee's name or description holds it, ignoring
    // case; the empty text shows the page's list again.
    void filterTimesheets(const QString &text);

    void startSelectionMode(const QString &id);
    // Unticking the last selected entry ends the selection mode.
    void toggleSelection(const QString &id);
    // With every shown entry selected, empties the selection (the mode stays); otherwise selects
    // every shown entry.
    void selectAll();
    void cancelSelection();

private:
    RecordList<LedgerModel> &m_timesheets;
    RecordList<LedgerModel> m_found;
    QString m_searchText;
    Observable<bool> m_selectionMode{false};
    Observable<QSet<QString>> m_selected;
};
