#pragma once

#include "documents/link_explorer_state.h"

#include <QFrame>

class LinkCard;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class UploadProgressCard;

// The attachment strip of a ledger entry: one card per address in a row that scrolls sideways, in a
// rounded box 200 pixels high when `editable` (with "Belge Yükle" above the cards and a remove
// button on each) and 170 when not. An editable strip uploads the picked files into a folder of its
// own under `directory` and reports its whole list to `onChanged` after every change.
class LinkExplorer : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kEditableHeight = 200;
    static constexpr int kReadOnlyHeight = 170;
    static constexpr int kListHeight = 150;
    static constexpr int kCardGap = 4;

    LinkExplorer(const QStringList &links, const QString &directory, bool editable,
                 LinkExplorerState::OnChanged onChanged = {}, QWidget *parent = nullptr);

    LinkExplorerState &state() const { return *m_state; }
    // Null on a read-only strip.
    QPushButton *uploadButton() const { return m_upload; }
    QList<LinkCard *> cards() const;
    UploadProgressCard *progressCard() const { return m_card; }

    // Asks for files and uploads them (the upload button).
    void uploadFileAndGetProgress();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCards();
    void openFile(const QString &address);
    void placeCard();
    void applyTexts();

    bool m_editable;
    LinkExplorerState *m_state;
    QPushButton *m_upload = nullptr;
    QScrollArea *m_scroll;
    QWidget *m_row;
    QHBoxLayout *m_rowLayout;
    UploadProgressCard *m_card;
};
