#include "XdgAutostartEntry.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace quivvo::platform {

namespace {

std::string errnoText(int error)
{
    return std::generic_category().message(error);
}

/** The path as it can be shown in one line of a message: bytes that are not printable become \xNN. */
std::string printable(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

/** Decodes one UTF-8 sequence at text[at]; nullopt for malformed, overlong or surrogate sequences. */
std::optional<char32_t> decodeUtf8(const std::string& text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    at += length;
    return code;
}

/**
 * Refuses what a Desktop Entry cannot carry faithfully: the file is UTF-8 text without control characters
 * (tab, line feed and carriage return have escapes of their own), and some readers split lines at U+2028 and
 * U+2029 too, which would let a path smuggle in a key of its own.
 */
void checkRepresentable(const std::string& executablePath)
{
    const auto refuse = [&](const std::string& why) {
        throw AutostartError("Cannot register \"" + printable(executablePath) + "\" to start at log-on: " + why);
    };
    if (executablePath.empty()) {
        refuse("the path is empty");
    }
    if (executablePath.front() != '/') {
        refuse("the path is not absolute");
    }
    for (std::size_t at = 0; at < executablePath.size();) {
        const std::optional<char32_t> code = decodeUtf8(executablePath, at);
        if (!code) {
            refuse("the path is not valid UTF-8");
        }
        if (*code == 0) {
            refuse("the path contains a NUL character");
        }
        if (*code == U'\t' || *code == U'\n' || *code == U'\r') {
            continue;
        }
        if (*code < 0x20 || (*code >= 0x7F && *code <= 0x9F) || *code == 0x2028 || *code == 0x2029) {
            char codeText[16];
            std::snprintf(codeText, sizeof codeText, "U+%04X", static_cast<unsigned>(*code));
            refuse(std::string("the path contains the control character ") + codeText);
        }
    }
}

/** Exec quoting: one double-quoted argument, with the four characters that stay special inside escaped. */
std::string quotedArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

/** Exec field codes: a literal percent sign is doubled so that no %f or %u in a path is ever expanded. */
std::string withoutFieldCodes(const std::string& command)
{
    std::string escaped;
    for (const char c : command) {
        escaped += c;
        if (c == '%') {
            escaped += '%';
        }
    }
    return escaped;
}

/** String-value escapes, which readers undo before they look at the quoting. */
std::string stringValue(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void checkName(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) {
        throw AutostartError("\"" + printable(name) + "\" cannot name a log-on entry");
    }
}

/** Like mkdir -p, but new folders are private to the user, as the XDG base-directory rules ask. */
void makeFolders(const std::string& folder)
{
    std::size_t end = 0;
    do {
        end = folder.find('/', end + 1);
        const std::string prefix = folder.substr(0, end);
        struct stat info {};
        if (::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            throw AutostartError("Cannot create the folder \"" + printable(prefix) +
                                 "\" for log-on entries: " + errnoText(errno));
        }
    } while (end != std::string::npos);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw AutostartError("Cannot create the folder \"" + printable(folder) +
                             "\" for log-on entries: something that is not a folder stands in its way");
    }
}

/** The temporary file of an atomic replacement: deleted unless it was renamed into place. */
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pathTemplate) : m_path(std::move(pathTemplate))
    {
        m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
        if (m_fd < 0) {
            m_path.clear();
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }

    bool isOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    /** Writes everything, makes it durable and closes the file; false with errno set on failure. */
    bool writeAndClose(const std::string& contents)
    {
        for (std::size_t done = 0; done < contents.size();) {
            const ssize_t written = ::write(m_fd, contents.data() + done, contents.size() - done);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            done += static_cast<std::size_t>(written);
        }
        // mkostemp makes the file private; a desktop entry is readable by all, like the ones packages install.
        if (::fchmod(m_fd, 0644) != 0 || ::fsync(m_fd) != 0) {
            return false;
        }
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

    /** Once renamed, the file is no longer ours to delete. */
    void release() { m_path.clear(); }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace

XdgAutostartEntry::XdgAutostartEntry(AppDataFolder& configHome) : m_configHome(configHome) {}

std::string XdgAutostartEntry::entryPath(const std::string& name, std::string* folder)
{
    checkName(name);
    const std::string configHome = m_configHome.roamingPath();
    if (configHome.empty()) {
        return {};
    }
    const std::string autostart = configHome + (configHome == "/" ? "autostart" : "/autostart");
    if (folder != nullptr) {
        *folder = autostart;
    }
    return autostart + "/" + name + ".desktop";
}

bool XdgAutostartEntry::exists(const std::string& name)
{
    const std::string path = entryPath(name);
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

void XdgAutostartEntry::write(const std::string& name, const std::string& executablePath)
{
    std::string folder;
    const std::string path = entryPath(name, &folder);
    // Everything that can be refused is refused before the disk is touched.
    const std::string contents = fileContents(executablePath);
    if (path.empty()) {
        throw AutostartError("Cannot write the log-on entry \"" + printable(name) +
                             "\": neither XDG_CONFIG_HOME nor HOME names an absolute folder");
    }
    makeFolders(folder);

    const auto fail = [&](int error) {
        throw AutostartError("Cannot write the log-on entry \"" + printable(path) + "\": " + errnoText(error));
    };
    TemporaryFile temporary(folder + "/." + name + ".desktop.XXXXXX");
    if (!temporary.isOpen() || !temporary.writeAndClose(contents)) {
        fail(errno);
    }
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        fail(errno);
    }
    temporary.release();
}

void XdgAutostartEntry::remove(const std::string& name)
{
    const std::string path = entryPath(name);
    // ENOTDIR: a file stands where the folder would be, so no entry can be inside it.
    if (path.empty() || ::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) {
        return;
    }
    throw AutostartError("Cannot remove the log-on entry \"" + printable(path) + "\": " + errnoText(errno));
}

std::string XdgAutostartEntry::execValue(const std::string& executablePath)
{
    checkRepresentable(executablePath);
    return stringValue(withoutFieldCodes(quotedArgument(executablePath)));
}

std::string XdgAutostartEntry::fileContents(const std::string& executablePath)
{
    // Version 1.0 already has every key used here and the Exec quoting rules, and every validator knows it.
    // X-KDE-autostart-after waits for the panel so that the notification-area icon has a place to go.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=quivvoPad\n"
           "Comment=Keeps the computer from seeing its user as idle\n"
           "Exec=" +
           execValue(executablePath) +
           "\n"
           "Icon=quivvoPad\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "X-GNOME-Autostart-enabled=true\n"
           "X-KDE-autostart-after=panel\n";
}

} // namespace quivvo::platform
