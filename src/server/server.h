#pragma once

#include "server/collection_requests.h"
#include "server/file_store_requests.h"
#include "server/form_data.h"
#include "server/run_result.h"
#include "server/service_address.h"
#include "server/sign_in_requests.h"

#include <QJsonObject>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QObject;

// The program's way to the service: one request object per family of actions, and `run`, the one
// operation that talks HTTP.
//
// Every request is a POST to the run endpoint, carrying the sign-in token exactly as stored in the
// "Authorization" header (empty before sign-in). The token is read when the request starts and goes
// only to the service's own run endpoint. Results and callbacks are bound to a context object: when
// the context is destroyed first, the request is aborted and reports nothing.
class Server
{
public:
    using Done = std::function<void(const RunResult &result)>;

    static constexpr std::chrono::milliseconds kPhaseTimeout{30000};

    ServerIsUserTaken isUserTaken;
    SendSms sendSms;
    ServerDomainRegister domainRegister;
    ServerDomainLogin domainLogin;
    ServerSubUserLogin subUserLogin;
    ServerForgotPassword forgotPassword;
    ServerResetPassword resetPassword;
    GetList getList;
    RecordData recordData;
    FilterData filterData;
    LedgerArchive ledgerArchive;
    Query query;
    FsLs fsLs;
    FsMkDir fsMkDir;
    FsBase64 fsBase64;
    FsMv fsMv;
    FsPut fsPut;
    FsRm fsRm;

    // Posts the envelope {"action", "data"} as JSON. `onDone` receives true or false for a bare
    // boolean body, the body text otherwise, or a failure that has already been shown.
    void run(QObject *context, const QString &action, const QJsonObject &data, Done onDone) const;
    // Posts a multipart form (which carries its own action and data fields) and reports the upload's
    // progress as (bytes sent, bytes total).
    void run(QObject *context, const FormData &form, ProgressCallback onProgress, Done onDone) const;

    // The one HTTP client of the program, shared by every request.
    static QNetworkAccessManager *networkManager();

    static ServiceAddress serviceAddress();
    static void setServiceAddress(const ServiceAddress &address);

    // How long each phase of a request (sending, then awaiting the reply) may stay idle.
    static void setPhaseTimeout(std::chrono::milliseconds timeout);
};

// The program's `Server`.
const Server &server();
