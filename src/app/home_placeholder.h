#pragma once

#include <QWidget>

// Stands in for the home frame after a sign-in: the dark backdrop and the signed-in user's name.
class HomePlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit HomePlaceholder(QWidget *parent = nullptr);
};
