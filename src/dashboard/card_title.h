#pragma once

#include <QWidget>

#include <functional>

class QLabel;

// The title of a dashboard card: a symbol in its colour and the title in bold, re-read when the
// language changes.
class CardTitle : public QWidget
{
    Q_OBJECT
public:
    CardTitle(char32_t icon, const QColor &colour, std::function<QString()> text, QWidget *parent = nullptr);

    QString text() const;

private:
    void applyTexts();

    std::function<QString()> m_text;
    QLabel *m_title;
};
