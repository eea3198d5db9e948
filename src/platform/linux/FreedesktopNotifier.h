#pragma once

#include "../DesktopNotifier.h"
#include "../EventSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quivvo::platform {

class SdBusConnection;

/**
 * org.freedesktop.Notifications on the session bus, over a connection of its own whose replies the program's event
 * loop hands in (eventSource()). A message is sent without waiting for the server; only the server's number for the
 * last transient message is kept, so that the next transient one takes its place instead of piling up.
 */
class FreedesktopNotifier final : public DesktopNotifier {
public:
    /**
     * Connects to the session bus; null when there is none. @p desktopEntry is the installed desktop entry's name
     * without ".desktop", by which the server finds the program's name and icon.
     */
    static std::unique_ptr<FreedesktopNotifier> open(std::string desktopEntry);
    ~FreedesktopNotifier() override;
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    bool notify(const std::string& summary, const std::string& body, bool transient) override;
    std::string destination() const override;

    /** The bus connection, for the program's event loop. */
    std::shared_ptr<EventSource> eventSource() const;

    /** The longest a question to the bus (whether a server is there, what it is called) waits for its answer. */
    static constexpr std::uint64_t questionTimeoutUsec = 500'000;
    /** How long a transient message waits for the server's number of the one before it, to take its place. */
    static constexpr std::uint64_t previousNumberWaitUsec = 200'000;
    /** How long the server may take over a message before its answer is given up; nothing waits meanwhile. */
    static constexpr std::uint64_t notifyTimeoutUsec = 10'000'000;

private:
    /** One message on its way. */
    struct Call;

    FreedesktopNotifier(std::shared_ptr<SdBusConnection> bus, std::string desktopEntry);
    /** Whether a server runs, or the bus would start one. */
    bool serverReachable();

    std::shared_ptr<SdBusConnection> m_bus;
    std::string m_desktopEntry;
    std::string m_serverName;
    std::uint32_t m_lastTransientId = 0;
    std::vector<std::unique_ptr<Call>> m_calls;
};

} // namespace quivvo::platform
