#pragma once

#include <QToolButton>

// The Excel export button of the list pages: the workbook picture, with its tooltip and accessible
// name following the language.
class ExcelButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ExcelButton(QWidget *parent = nullptr);

private:
    void retranslate();
};
