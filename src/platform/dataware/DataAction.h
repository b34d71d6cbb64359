#pragma once

#include <functional>

namespace platform
{

// Runs a user's operation on a record set from a control (a post, a delete, a typed value): a failure is
// shown in the standard error box and the control goes on. False when the operation failed.
bool runDataAction(const std::function<void()> &operation);

} // namespace platform
