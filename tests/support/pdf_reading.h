#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading written PDFs back with poppler's tools, for tests. A tool that fails fails the running test.
namespace PdfReading {

// Runs a command-line tool and gives its standard output.
QString runTool(const QString &program, const QStringList &arguments);

// The text of pages `first` to `last` (all when 0), laid out as on the page; pages end in "\f".
QString text(const QByteArray &pdf, int first = 0, int last = 0);
// The text with every run of white space made one blank and ligatures read as their letters.
QString oneLine(const QByteArray &pdf, int first = 0, int last = 0);
int pageCount(const QByteArray &pdf);
// The names of the fonts the document uses, and whether each is embedded ("yes"/"no").
QList<QPair<QString, QString>> fonts(const QByteArray &pdf);
// Renders the pages into the screenshot folder as `name`-1.png, `name`-2.png, ….
void savePages(const QByteArray &pdf, const QString &name);

} // namespace PdfReading
