#pragma once

#include <QString>

// Searches compare names as people type them: without case, and with the four Turkish i letters
// (İ, I, ı, i) taken as one, so that "ibra" finds "İbrahim" and "INŞAAT" finds "İnşaat" whatever
// the program's language.
namespace SearchText {

// `text` as searches compare it.
QString fold(const QString &text);
// Whether `text` holds `foldedNeedle` (a text already passed through `fold`); an empty needle is
// held by every text.
bool contains(const QString &text, const QString &foldedNeedle);

} // namespace SearchText
