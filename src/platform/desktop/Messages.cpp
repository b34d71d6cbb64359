/*
 * Routes every message and confirmation through one installed handler held in a function-local
 * static, falling back to a line on stderr and a "no" answer when none is installed. The captioned
 * Confirm puts its two captions into a second static for the length of the question, so that a
 * handler can read them through ConfirmCaptions. It gives the previous pair back afterwards, even
 * when the handler throws.
 */
#include "platform/desktop/Messages.h"

#include "platform/Error.h"

#include <QTextStream>
#include <utility>

namespace platform {

namespace {
MessageHandler &handler()
{
    static MessageHandler current;
    return current;
}

// The handler's answer is returned for every kind; the Show functions drop it, and only Confirm
// passes it on.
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
void ShowRefusedWrite(const std::exception &refusal) { ShowWarning(QStringLiteral("erreur: ") + errorText(refusal)); }

namespace {
std::pair<QString, QString> &captions()
{
    static std::pair<QString, QString> current;
    return current;
}
} // namespace

bool Confirm(const QString &text, const QString &yesCaption, const QString &noCaption)
{
    // The previous pair is kept rather than cleared, so a question asked from inside another
    // question's handler hands the outer captions back when it ends.
    const auto previous = std::exchange(captions(), std::pair{yesCaption, noCaption});
    struct Restore {
        std::pair<QString, QString> previous;
        ~Restore() { captions() = previous; }
    } restore{previous};
    return dispatch(MessageKind::Confirmation, text);
}

std::pair<QString, QString> ConfirmCaptions() { return captions(); }

MessageHandler setMessageHandler(MessageHandler h)
{
    return std::exchange(handler(), std::move(h));
}

} // namespace platform
