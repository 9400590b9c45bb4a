/*
 * An empty widget of a fixed height that spreads across its width and keeps the attachment list it
 * was given, for `attachments()` to hand back.
 */
#include "accounts/attachment_placeholder.h"

AttachmentPlaceholder::AttachmentPlaceholder(QStringList attachments, int height, QWidget *parent)
    : QWidget(parent), m_attachments(std::move(attachments))
{
    setObjectName(QStringLiteral("attachmentStrip"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
