#pragma once

#include <functional>
#include <string_view>

namespace quivvo::platform {

enum class LogLevel { Info, Warning };

/**
 * Where the platform layer's messages go: one line each, without the program's name in front. Until the
 * application connects a sink of its own (its logging categories), they go to standardErrorSink.
 */
using LogSink = std::function<void(LogLevel level, std::string_view line)>;

/** Replaces the sink; an empty one restores standardErrorSink. Set once at start-up, before any backend runs. */
void setLogSink(LogSink sink);

/** Hands one line to the sink. */
void logLine(LogLevel level, std::string_view line);

/** Writes "quivvoPad: <line>" and a line break to standard error at once. The one writer of the program's log. */
void standardErrorSink(LogLevel level, std::string_view line);

} // namespace quivvo::platform
