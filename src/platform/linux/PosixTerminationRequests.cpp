#include "../TerminationRequests.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quivvo::platform {

namespace {

// The write end of the pipe the handler wakes the event loop through: a signal handler may do little more than
// write(2), and nothing it does may depend on the state the interrupted code left behind.
volatile int wakeDescriptor = -1;

extern "C" void noteTerminationRequest(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request that has not been handled yet: losing this one loses nothing.
    [[maybe_unused]] const auto written = write(wakeDescriptor, &byte, 1);
    errno = savedErrno;
}

class TerminationPipe final : public EventSource {
public:
    TerminationPipe(int readEnd, int writeEnd, std::function<void()> onRequest)
        : m_readEnd(readEnd), m_writeEnd(writeEnd), m_onRequest(std::move(onRequest))
    {
    }

    ~TerminationPipe() override
    {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            std::signal(signal, SIG_DFL);
        }
        wakeDescriptor = -1;
        close(m_readEnd);
        close(m_writeEnd);
    }

    TerminationPipe(const TerminationPipe&) = delete;
    TerminationPipe& operator=(const TerminationPipe&) = delete;

    int descriptor() const override { return m_readEnd; }

    void dispatch() override
    {
        char bytes[16];
        bool requested = false;
        while (read(m_readEnd, bytes, sizeof bytes) > 0) {
            requested = true;
        }
        if (requested) {
            m_onRequest();
        }
    }

private:
    int m_readEnd;
    int m_writeEnd;
    std::function<void()> m_onRequest;
};

} // namespace

std::shared_ptr<EventSource> watchTerminationRequests(std::function<void()> onRequest)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return nullptr;
    }
    auto source = std::make_shared<TerminationPipe>(ends[0], ends[1], std::move(onRequest));
    wakeDescriptor = ends[1];
    struct sigaction action {};
    action.sa_handler = noteTerminationRequest;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume, so no part of the program meets an EINTR it never expected.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    return source;
}

} // namespace quivvo::platform
