#include "Log.h"

#include <cstdio>
#include <utility>

namespace quivvo::platform {

namespace {

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

} // namespace

void setLogSink(LogSink sink)
{
    currentSink() = std::move(sink);
}

void logLine(LogLevel level, std::string_view line)
{
    if (const auto& sink = currentSink()) {
        sink(level, line);
    } else {
        standardErrorSink(level, line);
    }
}

void standardErrorSink(LogLevel /*level*/, std::string_view line)
{
    // One call per line, so that lines of two threads never interleave, and flushed: standard error may be a
    // pipe that a session's journal or a test reads while the program runs.
    std::fprintf(stderr, "quivvoPad: %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

} // namespace quivvo::platform
