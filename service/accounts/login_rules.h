#pragma once

class ActionRegistry;
class RequestContext;

// The rules of "login" records: a manager creates and changes the logins of the company's
// employees; everyone else may change only "name" and "image" of the own record and reads only
// that record. Passwords are hashed on arrival and never leave the service; pushes of a login
// go to the company's managers and to the login's own user (the roles a push socket signed in
// with tell a manager's).
void registerLoginRules(ActionRegistry &registry);

// Whether the caller's login holds the role "manager".
bool callerIsManager(RequestContext &ctx);
