#pragma once

#include <QComboBox>

// The language drop-down: the selectable languages by their native names, the current one chosen.
// Choosing one stores it, makes its locale the default and loads its table.
class LanguageSelector : public QComboBox
{
    Q_OBJECT
public:
    explicit LanguageSelector(QWidget *parent = nullptr);
};
