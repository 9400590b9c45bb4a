#include "global_state.h"

#ifndef CORVANA_VERSION
#define CORVANA_VERSION ""
#endif

namespace {
struct GlobalState
{
    QString sessionToken;
    QString currentUserId;
    QString currentDomain;
    QStringList userRoles;
    ObservableMap currentUserData;
    ObservableMap companyData;
    ObservableList<QJsonObject> settingData;
    Observable<DeviceType> deviceType{DeviceType::mobile};
    Observable<bool> hasNewVersion{false};
    Debouncer debouncer;
};

GlobalState &state()
{
    static GlobalState globals;
    return globals;
}
} // namespace

ObservableList<QJsonObject> &settingData()
{
    return state().settingData;
}

const QString &sessionToken()
{
    return state().sessionToken;
}

void setSessionToken(const QString &token)
{
    state().sessionToken = token;
}

const QString &currentUserId()
{
    return state().currentUserId;
}

void setCurrentUserId(const QString &userId)
{
    state().currentUserId = userId;
}

const QString &currentDomain()
{
    return state().currentDomain;
}

void setCurrentDomain(const QString &domain)
{
    state().currentDomain = domain;
}

const QStringList &userRoles()
{
    return state().userRoles;
}

void setUserRoles(const QStringList &roles)
{
    state().userRoles = roles;
}

ObservableMap &currentUserData()
{
    return state().currentUserData;
}

ObservableMap &companyData()
{
    return state().companyData;
}

Observable<DeviceType> &deviceType()
{
    return state().deviceType;
}

Observable<bool> &hasNewVersion()
{
    return state().hasNewVersion;
}

QString appVersion()
{
    return QStringLiteral(CORVANA_VERSION);
}

Debouncer &appDebouncer()
{
    return state().debouncer;
}
