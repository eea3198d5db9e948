/*
 * Builds a one-line description of the running system from two sources: the os-release file and
 * uname(). describeOperatingSystem() gathers both and passes them to composeOsDescription(), which
 * does no input of its own and so gives the same text for the same arguments. There the release
 * string is cut into numbers, the machine name chooses the edition, and the parsed os-release
 * values supply the name and version. Missing or malformed input never stops the description: each
 * step falls back to the next best value.
 */
#include "XdgOsDescription.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/utsname.h>
#include <utility>

namespace quivvo::platform {

namespace {

// os-release files are a few hundred bytes; anything past this is not one.
constexpr std::streamsize osReleaseLimit = 64 * 1024;

// Line feeds are left out because the text is already split at them; the carriage return is
// included so that files with CRLF line ends parse the same.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Empty text does not count as a number, which kernelNumbers() relies on when it strips leading
// zeros.
bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isKeyCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

/** A value as a shell would read it; nullopt when a quote is left open or the line ends in a lone backslash. */
std::optional<std::string> unquote(std::string_view raw)
{
    // Quoted and bare pieces are joined as they come, so a"b c"'d' gives ab cd.
    std::string value;
    std::size_t at = 0;
    while (at < raw.size()) {
        const char c = raw[at++];
        if (c == '\'') {
            const std::size_t close = raw.find('\'', at);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            value.append(raw.substr(at, close - at));
            at = close + 1;
        } else if (c == '"') {
            bool closed = false;
            while (at < raw.size()) {
                const char inner = raw[at++];
                if (inner == '"') {
                    closed = true;
                    break;
                }
                // Inside double quotes a backslash escapes only these; before anything else it stays.
                if (inner == '\\' && at < raw.size() &&
                    std::string_view("\"\\$`").find(raw[at]) != std::string_view::npos) {
                    value.push_back(raw[at++]);
                } else {
                    value.push_back(inner);
                }
            }
            if (!closed) {
                return std::nullopt;
            }
        } else if (c == '\\') {
            // The raw text is a single line, so a backslash at its end has no character left to
            // take.
            if (at == raw.size()) {
                return std::nullopt;
            }
            value.push_back(raw[at++]);
        } else {
            value.push_back(c);
        }
    }
    return value;
}

// Treats an empty value like a missing key, so that an empty PRETTY_NAME still lets NAME be used.
std::optional<std::string> nonEmpty(const std::map<std::string, std::string>& values, const std::string& key)
{
    const auto found = values.find(key);
    if (found == values.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second;
}

std::string joined(const std::vector<std::string>& numbers)
{
    std::string text;
    for (const std::string& number : numbers) {
        if (!text.empty()) {
            text.push_back('.');
        }
        text.append(number);
    }
    return text;
}

std::string numberAt(const std::vector<std::string>& numbers, std::size_t index)
{
    return index < numbers.size() ? numbers[index] : std::string("0");
}

} // namespace

std::map<std::string, std::string> parseOsRelease(std::string_view contents)
{
    std::map<std::string, std::string> values;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        const std::string_view line = trimmed(contents.substr(0, end));
        // The line is taken off before any check, so each continue below moves on to the next line
        // instead of looping on this one.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        if (key.empty() || !std::all_of(key.begin(), key.end(), isKeyCharacter)) {
            continue;
        }
        // A value that cannot be unquoted is dropped here, which leaves an earlier value for the
        // same key in place.
        if (std::optional<std::string> value = unquote(trimmed(line.substr(equals + 1)))) {
            values[std::string(key)] = std::move(*value);
        }
    }
    return values;
}

std::vector<std::string> kernelNumbers(std::string_view release)
{
    // One part: the text up to the next separator, and the separator that ends it ('\0' at the end).
    const auto nextPart = [&release]() -> std::pair<std::string_view, char> {
        // Each call shortens the captured release, so the calls walk through the string from left
        // to right.
        const std::size_t end = release.find_first_of(".-+~_");
        const std::string_view part = release.substr(0, end);
        const char separator = end == std::string_view::npos ? '\0' : release[end];
        release.remove_prefix(end == std::string_view::npos ? release.size() : end + 1);
        return {part, separator};
    };
    const auto significant = [](std::string_view digits) {
        // "007" becomes "7". For "000" the search finds nothing and returns npos, so the minimum
        // picks the last digit and leaves "0". The digits must not be empty, or size() - 1 would
        // wrap around.
        return std::string(digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1)));
    };

    std::vector<std::string> numbers;
    char separator = '.';
    // For "6.1.0-28-amd64" this collects 6, 1 and 0, then stops because the dash ended the last
    // part, leaving "28-amd64" for the step below.
    while (separator == '.' && !release.empty()) {
        const auto [part, after] = nextPart();
        if (!isDigits(part)) {
            return numbers;
        }
        numbers.push_back(significant(part));
        separator = after;
    }
    // The distribution's revision of that kernel ("-28" of 6.1.0-28-amd64) counts too, but nothing after it:
    // what follows names a flavour ("686-pae") or a build, not a version.
    if (!numbers.empty() && separator != '\0' && !release.empty()) {
        const std::string_view part = nextPart().first;
        // In "5.15.0-rc1+" this part is "rc1", so the result stays 5, 15, 0.
        if (isDigits(part)) {
            numbers.push_back(significant(part));
        }
    }
    return numbers;
}

std::string editionOf(std::string_view machine)
{
    // Every 64-bit architecture name the kernel reports has "64" in it, but for these two.
    const bool is64 = machine.find("64") != std::string_view::npos || machine == "s390x" || machine == "alpha";
    return is64 ? "64-bit Edition" : "32-bit Edition";
}

std::string composeOsDescription(const std::optional<std::string>& osReleaseContents, const KernelIdentity& kernel)
{
    const std::vector<std::string> numbers = kernelNumbers(kernel.release);
    const std::string edition = editionOf(kernel.machine);

    if (osReleaseContents) {
        const std::map<std::string, std::string> values = parseOsRelease(*osReleaseContents);
        std::optional<std::string> name = nonEmpty(values, "PRETTY_NAME");
        if (!name) {
            name = nonEmpty(values, "NAME");
        }
        if (name) {
            std::string build = joined(numbers);
            // No leading number was found, so the raw release is shown, or "0" when that is empty
            // too.
            if (build.empty()) {
                build = kernel.release.empty() ? std::string("0") : kernel.release;
            }
            if (const std::optional<std::string> version = nonEmpty(values, "VERSION_ID")) {
                return *name + " (Version " + *version + ", OS Build " + build + ", " + edition + ")";
            }
            return *name + " (OS Build " + build + ", " + edition + ")";
        }
    }

    const std::string name = kernel.sysname.empty() ? std::string("Linux") : kernel.sysname;
    // Only the first three numbers appear here: 6, 1, 0, 28 reads "Version 6.1, Build 0", and a
    // release of just "6" reads "Version 6.0, Build 0".
    return name + " (Version " + numberAt(numbers, 0) + "." + numberAt(numbers, 1) + ", Build " + numberAt(numbers, 2) +
           ", " + edition + ")";
}

std::optional<std::string> readFirstOsRelease(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        std::error_code error;
        // The overload with an error code returns false instead of throwing when the path cannot
        // be examined. The check also keeps folders and pipes from being opened; opening a pipe
        // could block.
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            continue;
        }
        std::string contents(static_cast<std::size_t>(osReleaseLimit), '\0');
        file.read(contents.data(), osReleaseLimit);
        // A file shorter than the limit sets the end-of-file and fail flags, which is the normal
        // case; only bad() signals a real read error.
        if (file.bad()) {
            continue;
        }
        // Cuts the buffer to the bytes actually read, so no NUL padding reaches the parser.
        // Anything past the limit is left unread.
        contents.resize(static_cast<std::size_t>(file.gcount()));
        return contents;
    }
    return std::nullopt;
}

std::string describeOperatingSystem()
{
    KernelIdentity kernel;
    utsname names{};
    // uname() only fails for a bad buffer; the description then stands on the defaults alone.
    if (uname(&names) == 0) {
        kernel = KernelIdentity{names.sysname, names.release, names.machine};
    }
    // The order of the paths matters, since the first readable file wins even if it names no
    // system.
    return composeOsDescription(readFirstOsRelease({"/etc/os-release", "/usr/lib/os-release"}), kernel);
}

} // namespace quivvo::platform
