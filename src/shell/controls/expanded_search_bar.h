#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QFrame;
class QLineEdit;
class QToolButton;

// The collapsible search field of the list pages: a search icon that opens a 200-pixel rounded field
// in 100 ms and closes it again. Opening or closing empties the field without reporting a change
// (callers reset their search in `onToggle`); leaving the field while it is empty closes it.
class ExpandedSearchBar : public QWidget
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(const QString &text)> onChanged;
        std::function<void(bool expanded)> onToggle;
        // Without it, the clear icon does nothing.
        std::function<void()> onClear;
    };

    static constexpr int kExpandedWidth = 200;
    static constexpr int kDurationMs = 100;

    // `hint`: shown in the empty field; "Ara..." when empty.
    explicit ExpandedSearchBar(Callbacks callbacks, const QString &hint = {}, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    QLineEdit *field() const { return m_field; }
    QToolButton *searchButton() const { return m_searchButton; }
    QToolButton *clearButton() const { return m_clearButton; }
    // The box's width now (0 collapsed, 200 expanded, between while it moves).
    int boxWidth() const;

    void toggle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setExpanded(bool expanded);
    void emptyField();
    void applyLook();

    Callbacks m_callbacks;
    QString m_hint;
    bool m_expanded = false;
    bool m_silent = false;
    QToolButton *m_searchButton;
    QFrame *m_box;
    QLineEdit *m_field;
    QToolButton *m_clearButton;
    QVariantAnimation m_width;
};
