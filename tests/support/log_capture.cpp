#include "log_capture.h"

namespace {

LogCapture *current = nullptr;
QByteArray captured; // the category of current, for the filter (which takes no object)
QLoggingCategory::CategoryFilter earlierFilter = nullptr;

void filter(QLoggingCategory *category)
{
    if (earlierFilter)
        earlierFilter(category);
    if (captured == category->categoryName())
        category->setEnabled(QtDebugMsg, true);
}

} // namespace

LogCapture::LogCapture(const QByteArray &category) : m_category(category)
{
    current = this;
    captured = category;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
    earlierFilter = m_previousFilter = QLoggingCategory::installFilter(&filter);
}

LogCapture::~LogCapture()
{
    QLoggingCategory::installFilter(m_previousFilter);
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

QStringList LogCapture::lines() const
{
    const std::lock_guard lock(m_mutex);
    return m_lines;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Set before the handler was installed and cleared after it was taken away.
    LogCapture *self = current;
    if (self && self->m_category == context.category) {
        const std::lock_guard lock(self->m_mutex);
        self->m_lines.append(message);
        if (type == QtDebugMsg)
            return; // enabled for the capture only
    }
    if (self && self->m_previous)
        self->m_previous(type, context, message);
}
