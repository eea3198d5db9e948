// Any bytes as the executable's path. A path the log-on entry refuses must be one a Desktop Entry cannot carry
// (empty, relative, not UTF-8, a control character or a line separator), and nothing is written for it. A path
// it takes is written into a temporary XDG_CONFIG_HOME and read back from the file with a strict reader of the
// Exec key (string escapes, then "%%", then one double-quoted argument), which must give exactly that path.

#include "platform/linux/XdgAppDataFolder.h"
#include "platform/linux/XdgAutostartEntry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using quivvo::platform::AutostartError;
using quivvo::platform::XdgAppDataFolder;
using quivvo::platform::XdgAutostartEntry;

std::string hex(const std::string& bytes)
{
    std::string shown;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        shown += byte;
    }
    return shown;
}

[[noreturn]] void fail(const char* what, const std::string& path, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz_autostartentry: %s\npath bytes: %s\n%s\n", what, hex(path).c_str(), detail.c_str());
    std::abort();
}

char configHomePath[] = "/tmp/fuzz-autostart-XXXXXX";

const std::string& configHome()
{
    static const std::string folder = [] {
        if (::mkdtemp(configHomePath) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        ::setenv("XDG_CONFIG_HOME", configHomePath, 1);
        // Gone when the fuzzer ends normally; after a finding it stays for a look.
        std::atexit([] { std::filesystem::remove_all(configHomePath); });
        return std::string(configHomePath);
    }();
    return folder;
}

/** The code points of UTF-8 text by the C library's own decoder; nothing when the bytes are not UTF-8. */
std::optional<std::u32string> codePoints(const std::string& text)
{
    iconv_t converter = ::iconv_open("UTF-32LE", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open");
        std::abort();
    }
    std::string in = text;
    std::u32string out(text.size() + 1, U'\0');
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(char32_t);
    const std::size_t result = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft / sizeof(char32_t));
    return out;
}

/** Whether a Desktop Entry can carry this path as a command: the refusals the writer documents. */
bool carriable(const std::string& path)
{
    if (path.empty() || path.front() != '/') {
        return false;
    }
    const std::optional<std::u32string> codes = codePoints(path);
    if (!codes) {
        return false;
    }
    for (const char32_t c : *codes) {
        const bool control = (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || (c >= 0x7F && c <= 0x9F);
        if (control || c == 0x2028 || c == 0x2029 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            return false;
        }
    }
    return true;
}

/** The Exec value's command line as a launcher takes it; throws a message when the value breaks a rule. */
std::vector<std::string> execArguments(const std::string& value)
{
    // String escapes come first.
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            unescaped += value[i];
            continue;
        }
        if (++i == value.size()) {
            throw std::string("a backslash ends the value");
        }
        switch (value[i]) {
        case 's':
            unescaped += ' ';
            break;
        case 'n':
            unescaped += '\n';
            break;
        case 't':
            unescaped += '\t';
            break;
        case 'r':
            unescaped += '\r';
            break;
        case '\\':
            unescaped += '\\';
            break;
        default:
            throw std::string("an unknown string escape \\") + value[i];
        }
    }
    // Then field codes: only a literal percent sign may appear.
    std::string command;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        command += unescaped[i];
        if (unescaped[i] == '%') {
            if (i + 1 == unescaped.size() || unescaped[i + 1] != '%') {
                throw std::string("a field code in the command");
            }
            ++i;
        }
    }
    // Then the quoting: arguments apart by spaces, a quoted one with ", `, $ and \ escaped inside.
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < command.size()) {
        if (command[i] == ' ') {
            ++i;
            continue;
        }
        std::string argument;
        if (command[i] == '"') {
            ++i;
            while (true) {
                if (i == command.size()) {
                    throw std::string("an unclosed quote");
                }
                const char c = command[i++];
                if (c == '"') {
                    break;
                }
                if (c == '`' || c == '$') {
                    throw std::string("an unescaped ` or $ inside quotes");
                }
                if (c == '\\') {
                    if (i == command.size() || std::string("\"`$\\").find(command[i]) == std::string::npos) {
                        throw std::string("a backslash inside quotes escapes nothing it may");
                    }
                    argument += command[i++];
                    continue;
                }
                argument += c;
            }
            if (i < command.size() && command[i] != ' ') {
                throw std::string("a quoted argument runs on");
            }
        } else {
            for (; i < command.size() && command[i] != ' '; ++i) {
                if (reserved.find(command[i]) != std::string::npos) {
                    throw std::string("a reserved character outside quotes");
                }
                argument += command[i];
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path(reinterpret_cast<const char*>(data), size);
    const std::string entryFile = configHome() + "/autostart/quivvoPad.desktop";
    ::unlink(entryFile.c_str());

    XdgAppDataFolder folder;
    XdgAutostartEntry entry(folder);
    try {
        entry.write("quivvoPad", path);
    } catch (const AutostartError& error) {
        if (carriable(path)) {
            fail("a path a Desktop Entry can carry was refused", path, error.what());
        }
        if (std::string(error.what()).rfind("Cannot register \"", 0) != 0) {
            fail("an unexpected refusal", path, error.what());
        }
        if (entry.exists("quivvoPad")) {
            fail("a refused path left an entry behind", path);
        }
        return 0;
    }
    if (!carriable(path)) {
        fail("a path a Desktop Entry cannot carry was written", path);
    }

    const std::string contents = readFile(entryFile);
    if (contents != XdgAutostartEntry::fileContents(path)) {
        fail("the file on disk differs from the entry's contents", path);
    }
    std::istringstream lines(contents);
    std::string line;
    std::vector<std::string> execValues;
    bool first = true;
    while (std::getline(lines, line)) {
        if (first && line != "[Desktop Entry]") {
            fail("the file does not start with its group header", path, line);
        }
        first = false;
        if (line.find('\r') != std::string::npos) {
            fail("a carriage return inside a line", path, line);
        }
        if (line.rfind("Exec=", 0) == 0) {
            execValues.push_back(line.substr(5));
        }
    }
    if (execValues.size() != 1) {
        fail("the file does not hold exactly one Exec key", path, contents);
    }
    try {
        const std::vector<std::string> arguments = execArguments(execValues.front());
        if (arguments.size() != 1 || arguments.front() != path) {
            fail("the Exec key does not start exactly the path", path, execValues.front());
        }
    } catch (const std::string& broken) {
        fail("the Exec key breaks the Desktop Entry rules", path, broken + ": " + execValues.front());
    }
    return 0;
}
