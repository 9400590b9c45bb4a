#pragma once

#include <QWidget>

class QLabel;

// What a summary card shows in place of figures it could not load (the service is away, or its
// answer has not come yet): a cloud and "Rakamlar sunucudan bekleniyor…", centred, in the theme's
// muted colour and the user's language. Never a figure, so never a 0 that is not true. A list shows
// it in place of records it could not load ("Kayıtlar sunucudan bekleniyor…"), so never an empty
// list the service did not tell of.
class AwaitingServiceNote : public QWidget
{
    Q_OBJECT
public:
    // What is awaited.
    enum class Awaited { figures, records };

    explicit AwaitingServiceNote(QWidget *parent = nullptr, Awaited awaited = Awaited::figures);

    QString text() const;
    // "Rakamlar sunucudan bekleniyor…" in the user's language, for controls that need the figures.
    static QString message();

private:
    void applyTheme();
    void retranslate();

    Awaited m_awaited;
    QLabel *m_icon;
    QLabel *m_text;
};
