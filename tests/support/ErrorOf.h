#pragma once

#include <QString>
#include <functional>

// The message of the exception that `work` throws as `E` (platform::Error, fb::Error…); empty when it throws none.
template <typename E> QString errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const E &e) {
        return e.message();
    }
    return {};
}
