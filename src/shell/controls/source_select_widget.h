#pragma once

#include "shell/controls/source_select_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class SourceSelectDialog;

// The counterpart picker of a ledger entry's two ends: a framed field showing the chosen record (or
// a hint) that opens a searchable list of employees, accounts, projects, project-contractor links or
// all of them. It never offers archived records, the claims account or the record chosen at the
// other end (`excludedId`). `onSelected` receives the tapped record as the global list holds it, or
// the link row. The type, preselection and excluded id are read when the picker is first shown.
class SourceSelectWidget : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        std::function<void(const SourceRecord &record)> onSelected{};
        SourceListType type = SourceListType::all;
        char32_t icon = 0;
        QString label{};
        QString selectedId{};
        QString hint{};
        bool enabled = true;
        QString excludedId{};
    };

    explicit SourceSelectWidget(Options options, QWidget *parent = nullptr);

    const SourceSelectState &state() const { return m_state; }
    bool isPickerEnabled() const { return m_options.enabled; }
    // The dialog while it is open.
    SourceSelectDialog *dialog() const { return m_dialog; }
    // Opens the list (nothing happens when the picker is disabled).
    void showPopup();

    QSize sizeHint() const override { return {320, 64}; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void start();

    Options m_options;
    SourceSelectState m_state;
    bool m_started = false;
    QPointer<SourceSelectDialog> m_dialog;
};
