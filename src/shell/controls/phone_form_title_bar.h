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
    // Type sizes for the forms whose bar is larger than the default 16-pixel title and
    // 12-pixel subtitle.
    void setTitlePixelSize(int pixels);
    void setTitlePointSize(qreal points);
    void setSubtitlePointSize(qreal points);
    QToolButton *saveButton() const { return m_save; }

private:
    QLabel *m_title;
    QLabel *m_subtitle = nullptr;
    QToolButton *m_save;
};
