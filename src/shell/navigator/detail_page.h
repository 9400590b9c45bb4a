#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// One page stacked in a page frame over its root content.
struct DetailPage
{
    QString title;
    QPointer<QWidget> page;
};
