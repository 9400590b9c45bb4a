#pragma once

#include "shell/controls/awaiting_service_note.h"

#include <QWidget>

class QLabel;
class QStackedLayout;

// The titled frame of every summary card: on the surface-container colour with 16 pixels inside, a
// header row (the icon in a tinted rounded box, 12 pixels, the title) and directly under it the
// card's content, as tall as that content. While the figures of its content could not be loaded,
// the card shows that it awaits them from the service in their place (at the height they take), so a
// figure not loaded never shows as 0. Holds no state and offers no action.
class BaseSummaryCard : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `child` (may be null: the header row alone).
    BaseSummaryCard(QWidget *child, char32_t icon, const QString &title, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    QString title() const;
    // The title in place, for a change of language.
    void setTitle(const QString &title);

    // Whether the content gives way to the note that its figures (or, for a card that shows records,
    // its records) are awaited from the service.
    void setAwaitingService(bool awaiting,
                            AwaitingServiceNote::Awaited awaited = AwaitingServiceNote::Awaited::figures);
    bool isAwaitingService() const;
    // The note; null until the card first awaited its figures.
    AwaitingServiceNote *awaitingNote() const { return m_note; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    QWidget *m_child;
    // The content and the note, one over the other; made at the first wait.
    QStackedLayout *m_stack = nullptr;
    AwaitingServiceNote *m_note = nullptr;
    char32_t m_icon;
    QLabel *m_iconBox;
    QLabel *m_title;
};
