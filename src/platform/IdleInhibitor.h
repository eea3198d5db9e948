#pragma once

#include <string>

namespace quivvo::platform {

/** Keeps the desktop session from going idle for as long as it lives. */
class IdleInhibitor {
public:
    virtual ~IdleInhibitor() = default;

    /** Whether the desktop accepted the request. */
    virtual bool active() const = 0;

    /** Whose inhibitor is held, in words for the log. */
    virtual std::string name() const = 0;
};

} // namespace quivvo::platform
