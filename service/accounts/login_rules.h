#pragma once

class ActionRegistry;
class RequestContext;
class Service;

// The rules of "login" records: a manager creates and changes the logins of the company's
// employees; everyone else may change only "name" and "image" of the own record and reads only
// that record. Passwords are hashed on arrival and never leave the service; pushes of a login
// go to the company's managers and to the login's own user (whose roles are read from service's
// store when the push goes out).
void registerLoginRules(ActionRegistry &registry, Service &service);

// Whether the caller's login holds the role "manager".
bool callerIsManager(RequestContext &ctx);
