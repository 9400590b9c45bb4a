#pragma once

#include <QPushButton>
#include <QVariantAnimation>

#include <functional>

class QLabel;
class ProgressSpinner;

// The standard "Kaydet" button of form windows and dialogs. While saving it ignores presses and shows
// a small spinner before its text; its width follows smoothly.
class CustomSaveButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomSaveButton(std::function<void()> onSave, QWidget *parent = nullptr);

    void setSaving(bool saving);
    // Shows another text in place of "Kaydet" ("Sil" for a deletion), looked up again whenever the
    // language changes.
    void setLabel(std::function<QString()> lookup);
    QString label() const;
    bool isSaving() const { return m_saving; }
    bool isSpinnerShown() const;

    QSize sizeHint() const override;

private:
    int naturalWidth() const;

    void showLabel();

    bool m_saving = false;
    std::function<QString()> m_lookup;
    ProgressSpinner *m_spinner;
    QLabel *m_label;
    QVariantAnimation m_width;
};
