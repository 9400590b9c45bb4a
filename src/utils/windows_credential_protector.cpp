/*
 * Seals and opens credential bytes with the Windows data protection calls and answers each request
 * at once through its callback. protect and unprotect share one transform, and a failed call
 * answers with an empty optional.
 */
#include "windows_credential_protector.h"

#ifdef Q_OS_WIN

#include <dpapi.h>
#include <windows.h>

#ifdef _MSC_VER
#pragma comment(lib, "crypt32")
#endif

namespace {

std::optional<QByteArray> transform(const QByteArray &input, bool seal)
{
    // The input is lent to the API in place; the const_cast only meets its non-const pointer type.
    DATA_BLOB in{static_cast<DWORD>(input.size()),
                 reinterpret_cast<BYTE *>(const_cast<char *>(input.constData()))};
    DATA_BLOB out{};
    // CRYPTPROTECT_UI_FORBIDDEN makes the call fail rather than show a prompt.
    const BOOL ok =
        seal ? CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
             : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!ok)
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char *>(out.pbData), static_cast<qsizetype>(out.cbData));
    // The API-allocated output is copied, then wiped and freed, so the plain bytes do not remain
    // in released memory.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

} // namespace

void WindowsCredentialProtector::protect(const QByteArray &plain, Answer answer)
{
    answer(transform(plain, true));
}

void WindowsCredentialProtector::unprotect(const QByteArray &sealed, Answer answer)
{
    answer(transform(sealed, false));
}

void WindowsCredentialProtector::forget(std::function<void()> done)
{
    // The protection keeps no secret of ours; removing the stored value is enough.
    done();
}

#endif
