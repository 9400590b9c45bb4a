#pragma once

#include <QLabel>

// The texts of the settings page: headings in the large body style, subtitles smaller and muted,
// hints small in the outline colour; and the scrolling list that holds a tab's content.
namespace SettingsText {

QLabel *heading(QWidget *parent);
QLabel *subtitle(QWidget *parent);
QLabel *hint(QWidget *parent);

// Makes `body` the scrolling content of `page`, on the page's own background.
void setScrollingBody(QWidget *page, QWidget *body);

} // namespace SettingsText
