/*
 * Checks add each failure to a count shared by the whole file and print it with the scopes open at
 * the time. RunAll tells whether a case failed by whether that count grew while its body ran. So a
 * case can fail several checks and still run to its end, unless REQUIRE throws.
 */
#include "Check.hpp"

#include <cstdio>
#include <exception>

namespace check {
namespace {

int failures = 0;
// Innermost last, so each failure prints the outer scopes first.
std::vector<std::string> scopes;

} // namespace

bool Record(bool ok, const char* expression, const char* file, int line, const std::string& detail)
{
    if (ok)
        return true;
    ++failures;
    std::printf("%s:%d: check failed: %s\n", file, line, expression);
    if (!detail.empty())
        std::printf("%s\n", detail.c_str());
    for (const std::string& scope : scopes)
        std::printf("    while: %s\n", scope.c_str());
    return false;
}

Scope::Scope(std::string what)
{
    scopes.push_back(std::move(what));
}

Scope::~Scope()
{
    scopes.pop_back();
}

int RunAll(const std::vector<Case>& cases)
{
    int passed = 0;
    int failed = 0;
    for (const Case& c : cases) {
        const int before = failures;
        try {
            c.body();
        } catch (const Abort&) {
        } catch (const std::exception& e) {
            // An escaped exception counts as one more failure, so the case fails even when no
            // check did.
            ++failures;
            std::printf("stopped by an error: %s\n", e.what());
        }
        const bool ok = failures == before;
        std::printf("[%s] %s\n", ok ? "  OK  " : " FAIL ", c.name);
        ++(ok ? passed : failed);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}

} // namespace check
