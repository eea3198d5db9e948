#pragma once

namespace quivvo::platform {

/** A backend that learns of changes through a descriptor which the program's event loop watches for reading. */
class EventSource {
public:
    virtual ~EventSource() = default;

    /** The descriptor that becomes readable when there is news to take in. */
    virtual int descriptor() const = 0;

    /** Takes in whatever has arrived; never blocks. */
    virtual void dispatch() = 0;
};

} // namespace quivvo::platform
