/*
 * Keeps a name-to-main table that each program's static registration fills before main runs. main
 * then dispatches to one entry by the first argument.
 */
#include "test_program.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, TestProgramMain> &programs()
{
    // A function-local static is made on first use, so registrations from other files' static
    // initializers find it ready in any order.
    static std::map<std::string, TestProgramMain> registered;
    return registered;
}

} // namespace

TestProgramRegistration::TestProgramRegistration(const char *name, TestProgramMain main)
{
    programs().emplace(name, main);
}

int main(int argc, char **argv)
{
    const auto &registered = programs();
    // A lone program runs with all its arguments untouched.
    if (registered.size() == 1)
        return registered.begin()->second(argc, argv);
    if (argc > 1) {
        if (const auto found = registered.find(argv[1]); found != registered.end()) {
            argv[1] = argv[0];
            return found->second(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "usage: %s PROGRAM [test arguments…]\nprograms:\n", argv[0]);
    for (const auto &[name, main] : registered)
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}
