#pragma once

#include <QStringList>
#include <QWidget>

// Holds the place of a ledger entry's attachment strip under "Belgeler" until the strip exists: an
// empty block of the strip's height that keeps the entry's file addresses unchanged.
class AttachmentPlaceholder : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFormHeight = 230;
    static constexpr int kDetailsHeight = 120;

    AttachmentPlaceholder(QStringList attachments, int height, QWidget *parent = nullptr);

    const QStringList &attachments() const { return m_attachments; }

private:
    QStringList m_attachments;
};
