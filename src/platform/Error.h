#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A failure of the program, carrying a French text for the user or the log. Caught at the edge of a user
// operation and shown or logged there.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &message() const { return text_; }

private:
    QString text_;
};

// The text of any exception, for messages and logs.
inline QString errorText(const std::exception &e)
{
    if (auto *own = dynamic_cast<const Error *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

} // namespace platform
