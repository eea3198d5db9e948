#include "ProcProcessList.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quivvo::platform {

namespace {

/** A descriptor closed when it goes. */
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool isProcessNumber(const char* name)
{
    if (*name == '\0') {
        return false;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    return true;
}

std::string lastPart(std::string_view path)
{
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/** Up to maxBytesPerFile bytes of a file in the process's directory; empty when it cannot be read. */
std::string readSmallFile(int directory, const char* name)
{
    const Descriptor file(::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) {
        return {};
    }
    std::string content(ProcProcessList::maxBytesPerFile, '\0');
    std::size_t filled = 0;
    while (filled < content.size()) {
        const ssize_t got = ::read(file.get(), content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
    return content;
}

/** What one process runs, by the first of its exe link, argv[0] and comm that tells; empty if none does. */
std::string executableOf(int directory)
{
    std::array<char, ProcProcessList::maxBytesPerFile> link{};
    // exe is the kernel's own link: reading it follows nothing.
    const ssize_t length = ::readlinkat(directory, "exe", link.data(), link.size());
    if (length > 0 && static_cast<std::size_t>(length) < link.size()) {
        std::string name = executableNameFromLink(std::string(link.data(), static_cast<std::size_t>(length)));
        if (!name.empty()) {
            return name;
        }
    }
    // A process that is not dumpable, or one that is ending, still tells its command line and its comm.
    const std::string commandLine = readSmallFile(directory, "cmdline");
    const std::string argument0 = lastPart(std::string_view(commandLine.c_str()));
    if (!argument0.empty()) {
        return argument0;
    }
    std::string comm = readSmallFile(directory, "comm");
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0')) {
        comm.pop_back();
    }
    return comm;
}

} // namespace

std::string executableNameFromLink(std::string exeLink)
{
    constexpr std::string_view deleted = " (deleted)";
    if (exeLink.size() > deleted.size() && exeLink.ends_with(deleted)) {
        exeLink.resize(exeLink.size() - deleted.size());
    }
    return lastPart(exeLink);
}

std::vector<std::string> ProcProcessList::runningExecutables() const
{
    std::vector<std::string> names;
    const int procFd = ::open(m_procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0) {
        return names;
    }
    // The listing reads a descriptor of its own; procFd stays for the lookups relative to it.
    const Descriptor proc(procFd);
    const int listingFd = ::dup(proc.get());
    if (listingFd < 0) {
        return names;
    }
    DIR* listing = ::fdopendir(listingFd);
    if (listing == nullptr) {
        ::close(listingFd);
        return names;
    }
    const uid_t user = ::getuid();
    std::size_t looked = 0;
    while (looked < maxEntries) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            break;
        }
        ++looked;
        if (!isProcessNumber(entry->d_name)) {
            continue;
        }
        struct stat status {};
        if (::fstatat(proc.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || status.st_uid != user ||
            !S_ISDIR(status.st_mode)) {
            continue;
        }
        const Descriptor process(::openat(proc.get(), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // A process that ended meanwhile is simply missing; one whose number went to another user's process between
        // the two looks is checked again on the directory actually opened.
        if (!process.valid() || ::fstat(process.get(), &status) != 0 || status.st_uid != user) {
            continue;
        }
        std::string name = executableOf(process.get());
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    ::closedir(listing);
    return names;
}

} // namespace quivvo::platform
