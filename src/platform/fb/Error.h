#pragma once

#include "platform/Error.h"

namespace fb
{

// A failure of the Firebird client library or of the server. message() is the server's formatted text (every
// line of the status vector, joined by line breaks); the codes are those of the status vector.
class Error : public platform::Error
{
public:
    explicit Error(const QString &message, long gdsCode = 0, int sqlCode = 0, int line = 0)
        : platform::Error(message), gdsCode_(gdsCode), sqlCode_(sqlCode), line_(line)
    {
    }

    long gdsCode() const { return gdsCode_; } // first isc_arg_gds code, 0 for the binding's own errors
    int sqlCode() const { return sqlCode_; }  // SQLCODE derived from the status vector
    int line() const { return line_; }        // line of the failing statement in a script, else 0

private:
    long gdsCode_;
    int sqlCode_;
    int line_;
};

// Whether the failure is another transaction's hold on a record that the work updates or locks (an update conflict,
// a deadlock, a lock conflict or a lock timeout): the same work, run again from the start in a new transaction,
// may succeed.
inline bool isConcurrentUpdate(const std::exception &e)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    if (!error)
        return false;
    constexpr long deadlock = 335544336L, lockConflict = 335544345L, updateConflict = 335544451L,
                   lockTimeout = 335544510L;
    const long code = error->gdsCode();
    return code == deadlock || code == lockConflict || code == updateConflict || code == lockTimeout;
}

} // namespace fb
