#pragma once

#include <exception>

namespace platform
{

// Thrown by an event handler of a record set to cancel the operation silently: the record set leaves its
// state as it was and shows nothing. Caught by the record set itself; the operation returns false.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

} // namespace platform
