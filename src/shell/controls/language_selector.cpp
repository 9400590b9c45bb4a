/*
 * Fills the combo box with each language's native name, keeping its code as item data, and
 * preselects the stored language.
 */
#include "shell/controls/language_selector.h"

#include "utils/app_locale.h"
#include "utils/application_settings.h"

LanguageSelector::LanguageSelector(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("languageSelector"));
    setStyleSheet(QStringLiteral("QComboBox { background: transparent; border: none; border-radius: 8px; "
                                 "padding: 4px 12px; color: white; }"));
    for (const AppLocale::Language &language : AppLocale::languages())
        addItem(language.nativeName, language.code);
    // An unknown stored code gives -1, which falls back to the first item.
    setCurrentIndex(std::max(0, findData(settings().language())));
    connect(this, &QComboBox::activated, this,
            [this](int index) { AppLocale::selectLanguage(itemData(index).toString()); });
}
