#include "platform/desktop/Messages.h"

#include <QTextStream>
#include <utility>

namespace platform {

namespace {
MessageHandler &handler()
{
    static MessageHandler current;
    return current;
}

bool dispatch(MessageKind kind, const QString &text)
{
    if (handler())
        return handler()(kind, text);
    QTextStream(stderr) << text << Qt::endl;
    return false;
}
} // namespace

void ShowMessage(const QString &text) { dispatch(MessageKind::Information, text); }
void ShowWarning(const QString &text) { dispatch(MessageKind::Warning, text); }
void ShowError(const QString &text) { dispatch(MessageKind::Error, text); }
bool Confirm(const QString &text) { return dispatch(MessageKind::Confirmation, text); }

MessageHandler setMessageHandler(MessageHandler h)
{
    return std::exchange(handler(), std::move(h));
}

} // namespace platform
