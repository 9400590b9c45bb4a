#pragma once

#include "utils/observable.h"

#include <QWidget>

#include <functional>

class FormField;
class MarkdownPreview;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// One of the proposal form's two detail blocks (the project's, the company's): a title with the
// "Düzenle" / "Tamam" toggle, and a box with the block's five-line editor while the toggle is on,
// the syntax reminder under it, and the block's preview (or a note that it is empty).
class ProposalDetailsSection : public QWidget
{
    Q_OBJECT
public:
    struct Texts
    {
        QString title;
        QString required;
        QString empty;
    };

    // `open` is the section's toggle; every edit goes to `onEdited`.
    ProposalDetailsSection(Observable<bool> &open, const QString &text,
                           std::function<void(const QString &)> onEdited, QWidget *parent = nullptr);

    void setTexts(const Texts &texts);
    // Checks the editor while it is open; a closed editor always passes.
    bool validate();

    QPlainTextEdit *editor() const { return m_editor; }
    FormField *editorField() const { return m_field; }
    QPushButton *toggleButton() const { return m_toggle; }
    MarkdownPreview *preview() const { return m_preview; }
    QLabel *emptyLabel() const { return m_empty; }

private:
    void showState();
    void showPreview();
    void applyColours();

    Observable<bool> &m_open;
    Texts m_texts;
    QLabel *m_title;
    QPushButton *m_toggle;
    QFrame *m_box;
    QPlainTextEdit *m_editor;
    FormField *m_field;
    QLabel *m_reminder;
    QFrame *m_divider;
    MarkdownPreview *m_preview;
    QLabel *m_empty;
};

// The bold title over a section of the proposal form.
QLabel *proposalSectionTitle(QWidget *parent);
