#pragma once

#include <stdexcept>
#include <string>

namespace quivvo::platform {

/** Raised when the log-on entry cannot be written. */
class AutostartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/** The current user's list of programs started at log-on. */
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;

    /** Whether an entry of that name exists, whatever it holds. */
    virtual bool exists(const std::string& name) = 0;

    /** Creates or replaces the entry so that log-on starts exactly this executable; throws AutostartError. */
    virtual void write(const std::string& name, const std::string& executablePath) = 0;

    /** Removes the entry; one that does not exist is no error. */
    virtual void remove(const std::string& name) = 0;
};

} // namespace quivvo::platform
