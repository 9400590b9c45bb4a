#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "credential_protector.h"

// Seals the credentials with the Windows data protection bound to the signed-in user account.
// Bytes sealed by another account cannot be opened and count as absent.
class WindowsCredentialProtector : public CredentialProtector
{
public:
    void protect(const QByteArray &plain, Answer answer) override;
    void unprotect(const QByteArray &sealed, Answer answer) override;
    void forget(std::function<void()> done) override;
};

#endif
