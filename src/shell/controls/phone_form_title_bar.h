#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The own title bar of a form on the phone layout, where the form is pushed as a full
// page without the window's title bar and save button: the title, an optional subtitle and a save
// icon that is disabled while saving (a second press would store the record twice).
class PhoneFormTitleBar : public QWidget
{
    Q_OBJECT
public:
    PhoneFormTitleBar(const QString &title, const QString &subtitle, std::function<void()> onSave,
                      QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSaving(bool saving);
    QToolButton *saveButton() const { return m_save; }

private:
    QLabel *m_title;
    QToolButton *m_save;
};
