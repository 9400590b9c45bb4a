#pragma once

#include <QWidget>

class PopupController;
class QLabel;

// The help card of the shift template panel: how cards are applied, created, ordered and edited.
class ShortcutHelpWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutHelpWidget(PopupController *menuController, QWidget *parent = nullptr);

    // The title and the four rows' titles and texts, in order.
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();

    QLabel *m_title;
    QList<QLabel *> m_titles;
    QList<QLabel *> m_texts;
};
