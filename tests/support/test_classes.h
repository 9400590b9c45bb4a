#pragma once

#include <initializer_list>

class QObject;

// Runs test classes in one executable, each as its own group of cases. A first argument naming a
// class (e.g. `service_tests test_service PushTest [functions…]`) runs that class alone, with the rest of the
// arguments. Answers the program's exit code.
int runTestClasses(int argc, char *argv[], std::initializer_list<QObject *> classes);
