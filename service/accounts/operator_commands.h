#pragma once

#include <QString>

class QTextStream;
struct Config;

// What the operator does from the service's command line, on the store of a service that may be
// running (SQLite in its data folder, or the shared PostgreSQL database):
//   corvana-service --data DIR --lift-code-lock ADDRESS
//       lifts the lock that wrong codes put on a manager's reset codes (ADDRESS: their e-mail
//       address or phone number) and on a phone number's registration codes;
//   corvana-service --data DIR --reset-password EMAIL
//       sets a manager's password to the first line read from standard input and ends their
//       sign-ins (their tokens stop working).
namespace OperatorCommands {

// Whether config asks for one of them instead of serving.
bool asked(const Config &config);
// Runs it and answers the program's exit code; what it did goes to out, faults to err.
int run(const Config &config, QTextStream &in, QTextStream &out, QTextStream &err);

} // namespace OperatorCommands
