// Reads the version record (ElfVersionNote.h) from an ELF file of either class and byte order, without libelf.
// The file may be anything at all, so every offset and size it states is checked against what was read.
#include "ElfVersionNote.h"
#include "VersionInfo.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quivvo::platform {
namespace {

using Bytes = std::vector<unsigned char>;
using ByteSpan = std::span<const unsigned char>;
using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr std::uint32_t ptNote = 4;
constexpr std::uint32_t shtNote = 7;
// A note area larger than this is not an executable's (a core file's, say); the record is a few hundred bytes.
constexpr std::uint64_t maxNoteArea = 1 << 20;
// Many headers pointing at the same large area must not make one look-up read the file thousands of times.
constexpr std::uint64_t maxNoteBytesInAll = 8 << 20;

/** An open regular file, read at given offsets; a read that does not lie wholly within the file fails. */
class File final {
public:
    explicit File(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat status {};
        if (m_fd >= 0 && ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0) {
            m_size = static_cast<std::uint64_t>(status.st_size);
            m_readable = true;
        }
    }
    ~File()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool readable() const { return m_readable; }

    /** The @p length bytes at @p offset, or nothing when they are not all there. */
    std::optional<Bytes> read(std::uint64_t offset, std::uint64_t length) const
    {
        if (!m_readable || offset > m_size || length > m_size - offset) {
            return std::nullopt;
        }
        Bytes bytes(static_cast<std::size_t>(length));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got =
                ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return std::nullopt; // an error, or the file shrank under us
            }
            done += static_cast<std::size_t>(got);
        }
        return bytes;
    }

private:
    int m_fd;
    std::uint64_t m_size = 0;
    bool m_readable = false;
};

/** Unsigned integers of 2, 4 or 8 bytes in the file's byte order. */
struct ByteOrder {
    bool bigEndian = false;

    /**
     * The @p width-byte integer at @p offset. Callers check sizes before they read fields; a read past the end
     * gives 0 all the same, so a slip in those checks cannot read outside the buffer.
     */
    std::uint64_t load(ByteSpan bytes, std::uint64_t offset, unsigned width) const
    {
        if (offset > bytes.size() || width > bytes.size() - offset) {
            return 0;
        }
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            const unsigned index = bigEndian ? i : width - 1 - i;
            value = (value << 8) | bytes[static_cast<std::size_t>(offset) + index];
        }
        return value;
    }
};

/** Where the tables of an ELF file are, from its header. */
struct ElfLayout {
    bool is64 = false;
    ByteOrder order;
    std::uint64_t programHeaders = 0;
    std::uint64_t programHeaderSize = 0;
    std::uint64_t programHeaderCount = 0;
    std::uint64_t sectionHeaders = 0;
    std::uint64_t sectionHeaderSize = 0;
    std::uint64_t sectionHeaderCount = 0;
};

std::optional<ElfLayout> readLayout(const File& file)
{
    const std::optional<Bytes> ident = file.read(0, 16);
    constexpr std::array<unsigned char, 4> magic{0x7f, 'E', 'L', 'F'};
    if (!ident || !std::equal(magic.begin(), magic.end(), ident->begin())) {
        return std::nullopt;
    }
    const unsigned char elfClass = (*ident)[4];
    const unsigned char data = (*ident)[5];
    if ((elfClass != 1 && elfClass != 2) || (data != 1 && data != 2) || (*ident)[6] != 1) {
        return std::nullopt;
    }
    ElfLayout layout;
    layout.is64 = elfClass == 2;
    layout.order.bigEndian = data == 2;
    const std::optional<Bytes> header = file.read(0, layout.is64 ? 64 : 52);
    if (!header) {
        return std::nullopt;
    }
    const ByteOrder& order = layout.order;
    if (layout.is64) {
        layout.programHeaders = order.load(*header, 32, 8);
        layout.sectionHeaders = order.load(*header, 40, 8);
        layout.programHeaderSize = order.load(*header, 54, 2);
        layout.programHeaderCount = order.load(*header, 56, 2);
        layout.sectionHeaderSize = order.load(*header, 58, 2);
        layout.sectionHeaderCount = order.load(*header, 60, 2);
    } else {
        layout.programHeaders = order.load(*header, 28, 4);
        layout.sectionHeaders = order.load(*header, 32, 4);
        layout.programHeaderSize = order.load(*header, 42, 2);
        layout.programHeaderCount = order.load(*header, 44, 2);
        layout.sectionHeaderSize = order.load(*header, 46, 2);
        layout.sectionHeaderCount = order.load(*header, 48, 2);
    }
    // 0xffff program headers (PN_XNUM) means the true count sits in section 0. Only a file with tens of thousands
    // of them does that, and no executable is one, so such a table is passed over.
    if (layout.programHeaderCount == 0xffff) {
        layout.programHeaderCount = 0;
    }
    return layout;
}

/** A region of the file that holds notes, and the alignment its notes are padded to. */
struct NoteArea {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t alignment = 4;
};

/** The note areas a table of headers names: PT_NOTE segments or SHT_NOTE sections. */
std::vector<NoteArea> noteAreas(const File& file, const ElfLayout& layout, bool sections)
{
    const std::uint64_t count = sections ? layout.sectionHeaderCount : layout.programHeaderCount;
    const std::uint64_t entrySize = sections ? layout.sectionHeaderSize : layout.programHeaderSize;
    const std::uint64_t neededSize = sections ? (layout.is64 ? 64 : 40) : (layout.is64 ? 56 : 32);
    if (count == 0 || entrySize < neededSize) {
        return {};
    }
    // count and entrySize are at most 0xffff each, so their product cannot overflow.
    const std::optional<Bytes> table =
        file.read(sections ? layout.sectionHeaders : layout.programHeaders, count * entrySize);
    if (!table) {
        return {};
    }
    const ByteOrder& order = layout.order;
    const bool is64 = layout.is64;
    std::vector<NoteArea> areas;
    for (std::uint64_t i = 0; i < count; ++i) {
        const ByteSpan entry =
            ByteSpan(*table).subspan(static_cast<std::size_t>(i * entrySize), static_cast<std::size_t>(entrySize));
        NoteArea area;
        if (sections) {
            if (order.load(entry, 4, 4) != shtNote) {
                continue;
            }
            area.offset = order.load(entry, is64 ? 24 : 16, is64 ? 8 : 4);
            area.size = order.load(entry, is64 ? 32 : 20, is64 ? 8 : 4);
            area.alignment = order.load(entry, is64 ? 48 : 32, is64 ? 8 : 4) == 8 ? 8 : 4;
        } else {
            if (order.load(entry, 0, 4) != ptNote) {
                continue;
            }
            area.offset = order.load(entry, is64 ? 8 : 4, is64 ? 8 : 4);
            area.size = order.load(entry, is64 ? 32 : 16, is64 ? 8 : 4);
            area.alignment = order.load(entry, is64 ? 48 : 28, is64 ? 8 : 4) == 8 ? 8 : 4;
        }
        areas.push_back(area);
    }
    return areas;
}

/** The entries of a record's descriptor; nothing when the descriptor is not a record this reader knows. */
std::optional<Entries> parseRecord(ByteSpan descriptor, const ByteOrder& order)
{
    if (descriptor.size() < 4 || order.load(descriptor, 0, 4) != elf::recordFormat) {
        return std::nullopt;
    }
    Entries entries;
    std::size_t pos = 4;
    while (pos < descriptor.size()) {
        const auto start = descriptor.begin() + static_cast<std::ptrdiff_t>(pos);
        const auto end = std::find(start, descriptor.end(), '\0');
        if (end == descriptor.end()) {
            return std::nullopt; // the last entry lacks its terminator
        }
        const std::string entry(start, end);
        pos += entry.size() + 1;
        if (entry.empty()) {
            continue; // padding
        }
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0) {
            return std::nullopt;
        }
        std::string key = entry.substr(0, equals);
        const bool duplicate =
            std::any_of(entries.begin(), entries.end(), [&key](const auto& existing) { return existing.first == key; });
        if (duplicate) {
            return std::nullopt; // which of the two would be meant?
        }
        entries.emplace_back(std::move(key), entry.substr(equals + 1));
    }
    return entries;
}

/** What looking through one note area found. */
enum class Search { NotFound, Found, Malformed };

Search findRecord(ByteSpan notes, std::uint64_t alignment, const ByteOrder& order, std::optional<Entries>& found)
{
    const auto padded = [alignment](std::uint64_t size) {
        return (size + alignment - 1) / alignment * alignment;
    };
    std::uint64_t pos = 0;
    // Fewer bytes than a note header at the end are the area's own padding.
    while (notes.size() - pos >= 12) {
        const std::uint64_t nameSize = order.load(notes, pos, 4);
        const std::uint64_t descriptorSize = order.load(notes, pos + 4, 4);
        const std::uint64_t type = order.load(notes, pos + 8, 4);
        const std::uint64_t name = pos + 12;
        if (nameSize > notes.size() - name) {
            return Search::NotFound; // the rest of this area cannot be read as notes
        }
        const std::uint64_t descriptor = std::min<std::uint64_t>(name + padded(nameSize), notes.size());
        if (descriptorSize > notes.size() - descriptor) {
            return Search::NotFound;
        }
        const bool ours = type == elf::noteType && nameSize == elf::noteNameSize &&
                          std::memcmp(notes.data() + name, elf::noteName.data(), elf::noteName.size()) == 0 &&
                          notes[static_cast<std::size_t>(name + elf::noteName.size())] == '\0';
        if (ours) {
            found = parseRecord(
                notes.subspan(static_cast<std::size_t>(descriptor), static_cast<std::size_t>(descriptorSize)), order);
            return found ? Search::Found : Search::Malformed;
        }
        pos = std::min<std::uint64_t>(descriptor + padded(descriptorSize), notes.size());
    }
    return Search::NotFound;
}

/** The entries of the file's record, or nothing when it has none or none that can be read. */
std::optional<Entries> readRecord(const std::string& path)
{
    const File file(path);
    if (!file.readable()) {
        return std::nullopt;
    }
    const std::optional<ElfLayout> layout = readLayout(file);
    if (!layout) {
        return std::nullopt;
    }
    std::uint64_t budget = maxNoteBytesInAll;
    // The loader's view first; the section table second, for a file whose notes no segment covers.
    for (const bool sections : {false, true}) {
        for (const NoteArea& area : noteAreas(file, *layout, sections)) {
            if (area.size > maxNoteArea) {
                continue;
            }
            if (area.size > budget) {
                return std::nullopt;
            }
            budget -= area.size;
            const std::optional<Bytes> notes = file.read(area.offset, area.size);
            if (!notes) {
                continue;
            }
            std::optional<Entries> found;
            switch (findRecord(*notes, area.alignment, layout->order, found)) {
            case Search::Found:
                return found;
            case Search::Malformed:
                return std::nullopt;
            case Search::NotFound:
                break;
            }
        }
    }
    return std::nullopt;
}

class ElfVersionInfo final : public VersionInfo {
public:
    explicit ElfVersionInfo(std::optional<Entries> entries) : m_entries(std::move(entries)) {}

    bool hasRecord() const override { return m_entries.has_value(); }

    std::string value(std::string_view key) const override
    {
        if (!m_entries) {
            return std::string(valueNotAvailable);
        }
        const auto entry = std::find_if(m_entries->begin(), m_entries->end(),
                                        [key](const auto& candidate) { return candidate.first == key; });
        return entry != m_entries->end() ? entry->second : std::string();
    }

private:
    std::optional<Entries> m_entries;
};

} // namespace

std::unique_ptr<VersionInfo> readVersionInfo(const std::string& path)
{
    std::optional<Entries> entries;
    try {
        entries = readRecord(path);
    } catch (const std::bad_alloc&) {
        // Only allocation can fail in there; the fields then read as without a record, as promised to callers.
        entries.reset();
    }
    return std::make_unique<ElfVersionInfo>(std::move(entries));
}

std::unique_ptr<VersionInfo> readOwnVersionInfo()
{
    return readVersionInfo("/proc/self/exe");
}

} // namespace quivvo::platform
