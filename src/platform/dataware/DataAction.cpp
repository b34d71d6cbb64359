/*
 * Runs a callback and turns any std::exception into an error box and a false result. Exceptions
 * not derived from std::exception are not caught.
 */
#include "platform/dataware/DataAction.h"

#include "platform/Error.h"
#include "platform/desktop/Messages.h"

namespace platform
{

bool runDataAction(const std::function<void()> &operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception &e) {
        ShowError(errorText(e));
        return false;
    }
}

} // namespace platform
