#pragma once
// A few assertions and a runner for the Windows tests of the platform layer, which build without Qt. Each test
// program holds the cases of one area; it prints a line per case and exits 0 when all passed, 1 when one
// failed and 77 (ctest's skip code here) when the system lacks what the cases need.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quivvo::wintest {

struct Case {
    const char* name;
    void (*run)();
};

inline std::vector<Case>& cases()
{
    static std::vector<Case> all;
    return all;
}

struct Registration {
    Registration(const char* name, void (*run)()) { cases().push_back({name, run}); }
};

/** Thrown by a failed check; ends the case it happened in. */
struct Failure {
    std::string what;
};

/** Thrown to skip the whole program: something it needs is missing. */
struct Skip {
    std::string why;
};

inline std::string show(const std::string& text)
{
    return "\"" + text + "\"";
}
inline std::string show(std::string_view text)
{
    return show(std::string(text));
}
inline std::string show(const char* text)
{
    return show(std::string(text));
}
/** UTF-16 text with every code unit outside printable ASCII as \uXXXX. */
inline std::string show(const std::u16string& text)
{
    std::string shown = "u\"";
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\') {
            shown += static_cast<char>(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
            shown += escaped;
        }
    }
    return shown + "\"";
}
inline std::string show(char16_t unit)
{
    return show(std::u16string(1, unit));
}
inline std::string show(bool value)
{
    return value ? "true" : "false";
}
template <typename T> std::string show(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

/** Bytes as hexadecimal pairs, for encoded text. */
inline std::string hex(std::string_view bytes)
{
    std::string shown;
    for (const char c : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", static_cast<unsigned>(static_cast<unsigned char>(c)));
        shown += pair;
    }
    return shown;
}

inline void fail(const char* file, int line, const std::string& what)
{
    throw Failure{std::string(file) + ":" + std::to_string(line) + ": " + what};
}

template <typename A, typename E>
void compare(const A& actual, const E& expected, const char* actualText, const char* expectedText, const char* file,
             int line, const std::string& context = {})
{
    if (!(actual == expected)) {
        fail(file, line,
             std::string(actualText) + " == " + expectedText + (context.empty() ? "" : " [" + context + "]") +
                 "\n    actual:   " + show(actual) + "\n    expected: " + show(expected));
    }
}

inline int runAll()
{
    int failed = 0;
    for (const Case& c : cases()) {
        try {
            c.run();
            std::printf("PASS   %s\n", c.name);
        } catch (const Skip& skip) {
            std::printf("SKIP   %s: %s\n", c.name, skip.why.c_str());
            std::fflush(stdout);
            return 77;
        } catch (const Failure& failure) {
            std::printf("FAIL   %s\n  %s\n", c.name, failure.what.c_str());
            ++failed;
        } catch (const std::exception& error) {
            std::printf("FAIL   %s\n  unexpected exception: %s\n", c.name, error.what());
            ++failed;
        }
        std::fflush(stdout);
    }
    std::printf("%d of %zu cases passed\n", static_cast<int>(cases().size()) - failed, cases().size());
    return failed == 0 ? 0 : 1;
}

} // namespace quivvo::wintest

#define QV_CONCAT_(a, b) a##b
#define QV_CONCAT(a, b) QV_CONCAT_(a, b)

/** Defines and registers one case: QV_TEST(name) { ... } */
#define QV_TEST(name)                                                                                                  \
    static void name();                                                                                                \
    static const ::quivvo::wintest::Registration QV_CONCAT(registration_, name)(#name, &name);                         \
    static void name()

#define QV_CHECK(condition)                                                                                            \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            ::quivvo::wintest::fail(__FILE__, __LINE__, "check failed: " #condition);                                  \
        }                                                                                                              \
    } while (false)

#define QV_COMPARE(actual, expected)                                                                                   \
    ::quivvo::wintest::compare((actual), (expected), #actual, #expected, __FILE__, __LINE__)

/** QV_COMPARE with a note, e.g. the table row, shown when it fails. */
#define QV_COMPARE_IN(context, actual, expected)                                                                       \
    ::quivvo::wintest::compare((actual), (expected), #actual, #expected, __FILE__, __LINE__, (context))

#define QV_MAIN                                                                                                        \
    int main()                                                                                                         \
    {                                                                                                                  \
        return ::quivvo::wintest::runAll();                                                                            \
    }
