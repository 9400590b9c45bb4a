#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ProgressSpinner;
class QVBoxLayout;

// The middle of a record page whose loads are its own: a spinner while they run, then the content
// of the page (tab) chosen, built when it is first shown. The content stays through the loads that
// run again after a reconnection of the push channel, hidden behind the spinner meanwhile, so its
// month, filters, scroll position, search text and the menus and dialogs it opened stay too.
// Choosing another page builds that one anew.
class RecordPageBody : public QWidget
{
    Q_OBJECT
public:
    // Makes the content of the page named by the key; it is named after the key.
    using Build = std::function<QWidget *(const QString &key)>;

    explicit RecordPageBody(Build build, QWidget *parent = nullptr);

    void showPage(const QString &key, bool loading);
    // The content of the page shown; null before the first load has ended.
    QWidget *content() const { return m_content; }

private:
    Build m_build;
    QVBoxLayout *m_layout;
    ProgressSpinner *m_spinner;
    QPointer<QWidget> m_content;
};
