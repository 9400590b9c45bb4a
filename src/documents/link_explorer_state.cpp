/*
 * Keeps the strip's address list and runs its uploads through a FileUploads bound to the three
 * progress observables. Every list change goes through report, which first signals linksChanged
 * and then passes the whole list to onChanged.
 */
#include "documents/link_explorer_state.h"

#include "documents/file_uploads.h"
#include "documents/folder_path.h"
#include "utils/clock.h"

LinkExplorerState::LinkExplorerState(const QStringList &links, const QString &directory, OnChanged onChanged,
                                     QObject *parent)
    : QObject(parent), m_linkList(links), m_onChanged(std::move(onChanged)),
      m_uploads(new FileUploads(m_uploadTotal, m_uploadSent, m_uploadName, this))
{
    // Without a directory no folder is made, and upload does nothing.
    if (directory.isEmpty())
        return;
    m_uploadDirectory =
        directory + QLatin1Char('/') + Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    createFolderPath(this, m_uploadDirectory);
}

LinkExplorerState::~LinkExplorerState() = default;

void LinkExplorerState::upload(const QStringList &paths)
{
    if (paths.isEmpty() || m_uploadDirectory.isEmpty())
        return;
    m_uploads->attachFiles(
        paths, m_uploadDirectory,
        [this](const QString &location) {
            m_linkList.append(location);
            report();
        },
        [this] { report(); });
}

void LinkExplorerState::remove(const QString &address)
{
    // An address that is not in the list changes nothing and is not reported.
    if (m_linkList.removeOne(address))
        report();
}

void LinkExplorerState::report()
{
    emit linksChanged();
    if (m_onChanged)
        m_onChanged(m_linkList);
}
