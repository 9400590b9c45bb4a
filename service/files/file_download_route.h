#pragma once

#include "protocol/action_registry.h"

class QHttpServerRequest;
class Service;

// GET /files/<token>/<name>: the bytes of a stored file, to anyone who holds its address (no
// sign-in token), with its recorded type and "X-Content-Type-Options: nosniff"; types a browser
// could run (HTML, SVG, XML, scripts…) only as downloads. Anything unknown is 404. The file is read
// on a worker thread; one not read within Config::requestTimeout is answered 503 ("Retry-After: 1").
void serveFile(Service &service, const QHttpServerRequest &request, RouteAnswer answer);
