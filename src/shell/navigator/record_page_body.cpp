#include "shell/navigator/record_page_body.h"

#include "shell/controls/progress_spinner.h"
#include "shell/style/theme.h"

#include <QVBoxLayout>

#include <memory>

RecordPageBody::RecordPageBody(Build build, QWidget *parent)
    : QWidget(parent), m_build(std::move(build)), m_layout(new QVBoxLayout(this)),
      m_spinner(new ProgressSpinner(40, 4, Theme::scheme().primary))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_spinner, 0, Qt::AlignCenter);
}

void RecordPageBody::showPage(const QString &key, bool loading)
{
    m_spinner->setVisible(loading);
    // A page left goes after the new one is built, so that what both show (an account's month) is
    // taken from it rather than loaded again.
    std::unique_ptr<QWidget> left;
    if (m_content && m_content->objectName() != key)
        left.reset(m_content);
    if (m_content && !left) {
        m_content->setVisible(!loading);
        return;
    }
    if (loading)
        return;
    m_content = m_build(key);
    m_content->setObjectName(key);
    m_layout->addWidget(m_content, 1);
}
