/*
 * Each accessor lazily creates one function-local static Observable that every caller shares.
 */
#include "app/login/password_reset_target.h"

Observable<QString> &resendPasswordType()
{
    static Observable<QString> type;
    return type;
}

Observable<QString> &resendPasswordTypeString()
{
    static Observable<QString> address;
    return address;
}
