/*
 * Each RequestCall is created through start. Its promise starts in the constructor and finishes in
 * the destructor, so its future ends when the last shared owner lets go. guard sends any exception
 * from a step to reject, which logs it, shows the unknown-error toast and calls fail.
 */
#include "server/request_call.h"

#include <QDebug>

#include <exception>

std::shared_ptr<RequestCall> RequestCall::start(ErrorCallback onError, const QString &failureTitle)
{
    // The constructor is private, so std::make_shared cannot reach it here.
    return std::shared_ptr<RequestCall>(new RequestCall(std::move(onError), failureTitle));
}

RequestCall::RequestCall(ErrorCallback onError, const QString &failureTitle)
    : m_onError(std::move(onError)), m_failureTitle(failureTitle)
{
    m_promise.start();
}

RequestCall::~RequestCall()
{
    m_promise.finish();
}

void RequestCall::guard(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &error) {
        reject(QString::fromUtf8(error.what()));
    } catch (...) {
        reject(QStringLiteral("bilinmeyen istisna"));
    }
}

void RequestCall::reject(const QString &reason)
{
    qWarning().noquote() << "İstek sırasında hata:" << reason;
    RequestReport::showUnknownError(m_failureTitle);
    fail();
}

void RequestCall::fail()
{
    // fail catches whatever the error callback throws, so a failing callback reached through guard
    // and reject never rethrows out of guard.
    if (!m_onError)
        return;
    try {
        m_onError();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Hata geri çağrısı başarısız oldu:" << error.what();
    } catch (...) {
        qWarning().noquote() << "Hata geri çağrısı başarısız oldu.";
    }
}
