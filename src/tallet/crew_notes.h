#pragma once

#include <QLabel>

class DesktopWriteTalletState;

// Under the bulk page's header: the ticked people who will not be written, each named with the
// reason (moved to the written tab by a push, no rate in the entry's currency, passive, not shown
// to the user, written elsewhere before the save). A long list ends in a count of the rest.
class CrewNotes : public QLabel
{
    Q_OBJECT
public:
    // Lines shown before the rest is counted.
    static constexpr int kMaxLines = 5;

    explicit CrewNotes(QWidget *parent = nullptr);

    // One line per person, in the language chosen.
    static QStringList lines(DesktopWriteTalletState &state);
    void showNotes(DesktopWriteTalletState &state);
    void restyle();
};
