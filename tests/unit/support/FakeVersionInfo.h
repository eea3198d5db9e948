#pragma once

// Version information held in memory, for windows that show the executable's own.

#include "platform/VersionInfo.h"

#include <map>
#include <memory>
#include <string>

namespace quivvo::test {

class FakeVersionInfo final : public platform::VersionInfo {
public:
    /** No record at all: every field reads "Value Not Available". */
    FakeVersionInfo() = default;
    /** A record with these keys and values; a key left out reads as empty. */
    explicit FakeVersionInfo(std::map<std::string, std::string> values) : m_values(std::move(values)), m_record(true) {}

    bool hasRecord() const override { return m_record; }
    std::string value(std::string_view key) const override
    {
        if (!m_record) {
            return std::string(platform::valueNotAvailable);
        }
        const auto found = m_values.find(std::string(key));
        return found == m_values.end() ? std::string() : found->second;
    }

    /** The record the program carries, as far as the windows read it. */
    static std::unique_ptr<FakeVersionInfo> quivvoPad()
    {
        return std::make_unique<FakeVersionInfo>(std::map<std::string, std::string>{
            {"OriginalFilename", "quivvoPad"}, {"FileVersion", "1.6.0.0"}, {"ProductName", "quivvoPad"}});
    }

private:
    std::map<std::string, std::string> m_values;
    bool m_record = false;
};

} // namespace quivvo::test
