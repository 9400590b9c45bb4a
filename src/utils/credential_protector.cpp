/*
 * Picks the platform's protector when the program is built: the Windows one on Windows, the
 * keyring one on every other system.
 */
#include "credential_protector.h"

#include "keyring_credential_protector.h"
#include "windows_credential_protector.h"

std::unique_ptr<CredentialProtector> createCredentialProtector()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsCredentialProtector>();
#else
    return std::make_unique<KeyringCredentialProtector>();
#endif
}
