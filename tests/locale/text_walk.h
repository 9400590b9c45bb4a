#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The texts a person sees in a window, read from its widgets: labels, buttons, tab titles, the
// one-line labels that shrink and elide, the side bar's lines and the hints of empty line edits.
namespace TextWalk {

struct Shown
{
    const QWidget *widget;
    QString text;
    // What is wrong with how it is shown ("cut", "elided"), or empty when it shows whole.
    QString fault;
};

// Every text shown below root (root included), with whether it fits its rectangle.
QList<Shown> shownTexts(const QWidget *root);

// "Class "text": fault" for each text below root that is cut or elided, less the texts of
// `allowed` (rows elided by design).
QStringList faults(const QWidget *root, const QStringList &allowed = {});

} // namespace TextWalk
