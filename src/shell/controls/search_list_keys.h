#pragma once

class QAbstractItemView;
class QLineEdit;

// Lets the Down key in a picker's search field move the keyboard focus into the list under it, onto
// its first row, while the list has rows.
void leadSearchIntoList(QLineEdit *search, QAbstractItemView *list);
