#pragma once

#include "shell/controls/source_lists.h"

#include <optional>

// What a counterpart picker keeps for as long as it lives: the chosen record, the link rows and the
// base list worked out when it was first shown, and the dialog's search text, chosen kind and
// visible list, which the dialog shows again when it is reopened.
struct SourceSelectState
{
    std::optional<SourceRecord> selectedModel;
    SourceLists::LinkRows linkRows;
    QList<SourceEntry> baseList;
    QString searchText;
    std::optional<SourceListType> chosenType;
    QList<SourceEntry> visibleList;

    // Narrows the base list again by the chosen kind and the search text.
    void refilter() { visibleList = SourceLists::narrow(baseList, chosenType, searchText); }
};
