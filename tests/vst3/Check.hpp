// A small check runner for the VST3 host test. The test has to build with the MinGW cross
// compiler too, which has no GoogleTest, and report through its exit code under Wine.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace check {

// Thrown by REQUIRE: ends the current case, which then counts as failed.
struct Abort {};

bool Record(bool ok, const char* expression, const char* file, int line, const std::string& detail = {});

template <typename A, typename B>
bool RecordEqual(const A& actual, const B& expected, const char* expression, const char* file, int line)
{
    if (actual == expected)
        return true;
    std::ostringstream detail;
    detail << "      actual: " << actual << "\n    expected: " << expected;
    return Record(false, expression, file, line, detail.str());
}

// Names what a table-driven case is on (a sample rate, a stream pacing) in every failure
// reported while it lives.
class Scope {
public:
    explicit Scope(std::string what);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

struct Case {
    const char* name;
    std::function<void()> body;
};

// Runs every case, reports each failure and a closing count, and gives the exit code.
int RunAll(const std::vector<Case>& cases);

} // namespace check

#define CHECK(condition) ::check::Record(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected) \
    ::check::RecordEqual((actual), (expected), #actual " == " #expected, __FILE__, __LINE__)
#define REQUIRE(condition)            \
    do {                              \
        if (!CHECK(condition))        \
            throw ::check::Abort{};   \
    } while (false)
